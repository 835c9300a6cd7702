fn f0() -> Int:
    let v1 = [1]
    return v1[3]

try:
    print("total:", f0())
catch e1:
    print("caught", e1)
