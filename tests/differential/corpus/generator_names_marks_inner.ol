struct GnH:
    a: String
    n: Int
    b: String
fn gn_run(rounds: Int, gn_base: String) -> Int:
    let keep = gn_base + "k"
    let h = GnH(gn_base + "x", 0, gn_base + "y")
    let s = [gn_base + "s", "t"]
    let total = 0
    let i = -1
    while i < rounds - 1:
        i = i + 1
        let h_0 = [gn_base + "l", keep]
        h_0[i % 2] = "f" + json_stringify_int(i)
        h = GnH(gn_base + json_stringify_int(i), i, "z" + json_stringify_int(i))
        s[i % 2] = "r" + json_stringify_int(i)
        total = total + len(h_0[1])
    let other = gn_base + "o"
    print("gn", keep, other, h.a, s[0], s[1], total, h.b)
    return total
let gn_total = gn_run(400, "ab")
