fn longtext(w: String, n: Int) -> String:
    let s = ""
    let i = 0
    while i < n:
        s = s + w
        i = i + 1
    return s

let l5 = longtext("A,b", 367)
try:
    panic(l5)
catch e6:
    print(len(e6), e6 == "Panic: " + l5)
