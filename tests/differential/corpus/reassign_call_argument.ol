struct S0:
    f0: Bool
    f1: List[String]

let gr0 = S0(true, ["s"])

fn renew0() -> Int:
    gr0 = S0(true, ["s", "s"])
    return 3

fn look0(a: S0, k: Int):
    print("look0", a, k)

look0(gr0, renew0())
