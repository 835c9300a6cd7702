struct GnH:
    a: String
    n: Int
fn gn_run(rounds: Int, gn_base: String) -> Int:
    let keep = gn_base + "k"
    let h = GnH(gn_base + "x", 0)
    let s = [gn_base + "s", "t"]
    let total = 0
    let h_0 = [gn_base + "l", "c"]
    let __try_frame = keep
    for i in range(rounds):
        if i % 2 == 0 or i > 1:
            h = GnH(gn_base + json_stringify_int(i), i)
            s[i % 2] = "r" + json_stringify_int(i)
            h_0[i % 2] = "f" + json_stringify_int(i)
            total = total + len(h_0[0])
            __try_frame = "e" + json_stringify_int(i)
            total = total + len(__try_frame)
    let other = gn_base + "o"
    print("gn", keep, other, h.a, s[0], s[1], total, h_0[1], __try_frame)
    return total
let gn_total = gn_run(400, "ab")
