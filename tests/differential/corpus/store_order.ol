let g0 = 0

fn f1() -> Int:
    print("f1")
    g0 = g0 + 1
    return g0

fn f2() -> Int:
    print("f2")
    g0 = g0 * 10
    return g0

let v1 = [0, 0, 0]
v1[f1()] = f2()
print(v1)
