fn mt_texts(n: Int) -> Int:
    let s = "abcdefgh"
    let k = 0
    while k < 12:
        s = s + s
        k = k + 1
    let total = 0
    let i = 0
    while i < n:
        s = s + "x"
        let t = s + "."
        total = total + len(t)
        if i % 16 == 0:
            let u = str_replace(s, "a", "-")
            total = total + len(u)
        i = i + 1
    return total

fn mt_channels(n: Int) -> Int:
    let big = "0123456789abcdef"
    let k = 0
    while k < 11:
        big = big + big
        k = k + 1
    let got = 0
    for i in range(n):
        let c = channel_new()
        if channel_send_string(c, big + json_stringify_int(i)):
            got = got + 1
        channel_close(c)
        got = got + len(channel_recv_string(c))
    return got

fn mt_first(n: Int) -> Int:
    for i in range(0, n):
        if i > 2:
            return i
    return -1

fn mt_calls(rounds: Int) -> Int:
    let total = 0
    for r in range(rounds):
        total = total + mt_first(100000 + r)
    return total

print("mt texts", mt_texts(10000))
print("mt channels", mt_channels(10000))
print("mt ranges", mt_calls(60))
