# What channels made and closed one after another cost is bounded by the
# channels alive on every engine: a million more of them leave the memory
# the process holds (its resident set, as /proc tells it) about where it was.
# platform: linux

fn resident_kib() -> Int:
    # The shell's parent is this process.
    os_exec("grep VmRSS: /proc/$PPID/status > rss.txt")
    let line = fs_read_to_string("rss.txt")
    let kib = 0
    for ch in line:
        let digit = str_index_of("0123456789", ch)
        if digit >= 0:
            kib = kib * 10 + digit
    return kib

fn churn(from: Int, to: Int) -> Int:
    let sum = 0
    let i = from
    while i < to:
        let c = channel_new()
        channel_send_int(c, i)
        channel_close(c)
        sum = sum + channel_recv_int(c)
        i = i + 1
    return sum

fn main() -> Int:
    let first = churn(0, 100000)
    let before = resident_kib()
    let sum = churn(100000, 1100000)
    let grown = resident_kib() - before
    print(first + sum)
    if grown > 4096:
        print("grew by", grown, "KiB")
    return 0

#> 604999450000
