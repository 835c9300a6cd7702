# Threads append to a text that other threads hold at the same time: each
# round the main thread sends one text to four workers, each appends its own
# digit to it 50 times and sends the result back while the main thread
# appends to it too; every result holds exactly its own pieces.
#> 20 rounds: all right
#> base.................... 24

include "std:string"

fn worker(arg: Int) -> Int:
    let jobs = arg / 10
    let digit = json_stringify_int(arg % 10)
    let rounds = 0
    while rounds < 20:
        let s = channel_recv_string(jobs)
        let i = 0
        while i < 50:
            s = s + digit
            i = i + 1
        channel_send_string(jobs + 1, s)
        rounds = rounds + 1
    return rounds

fn main():
    let jobs = channel_new()
    let results = channel_new()
    let threads = array_new(4, 0)
    let w = 0
    while w < 4:
        threads[w] = thread_spawn("worker", jobs * 10 + w + 1)
        w = w + 1
    let base = "b" + "a" + "se"
    let wrong = 0
    let round = 0
    while round < 20:
        w = 0
        while w < 4:
            channel_send_string(jobs, base)
            w = w + 1
        let mine = base
        let i = 0
        while i < 50:
            mine = mine + "m"
            i = i + 1
        if mine != base + repeat_str("m", 50):
            wrong = wrong + 1
        w = 0
        while w < 4:
            let r = channel_recv_string(results)
            let digit = str_substring(r, len(base), len(base) + 1)
            if r != base + repeat_str(digit, 50) or digit == "m":
                wrong = wrong + 1
            w = w + 1
        base = base + "."
        round = round + 1
    w = 0
    while w < 4:
        thread_join(threads[w])
        w = w + 1
    if wrong == 0:
        print("20 rounds: all right")
    else:
        print("wrong results: " + json_stringify_int(wrong))
    print(base, len(base))
