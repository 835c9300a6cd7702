let rl_n = 4

fn rl_shadow(rl_n: Int) -> Int:
    let rl_total = rl_n * 10
    if rl_total > 0:
        let rl_total = rl_total + 1
        let rl_n = "inner"
        print("if", rl_total, rl_n)
    print("after if", rl_total, rl_n)
    let rl_total = rl_total + 100
    print("again", rl_total)
    while rl_total > 140:
        let rl_total = rl_total - 100
        print("while", rl_total)
        break
    for rl_i in range(2):
        let rl_total = rl_i
        print("for", rl_total)
    try:
        let rl_total = "caught"
        throw rl_total
    catch rl_e:
        print("catch", rl_e, rl_total)
    return rl_total

fn main() -> Int:
    let rl_n = rl_shadow(rl_n + 1)
    let rl_n = rl_n + 2
    print("main", rl_n)
    return 0
