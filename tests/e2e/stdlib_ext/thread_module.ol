# std:thread: Thread and Channel structs around the thread and channel
# built-ins. A thread's function can use the module too, since every
# function and struct constructor of the program is defined in its machine.
#n! Native compile error: std:thread:10:32: in function 'spawn': 'thread_spawn' of a function not named by a text literal cannot be compiled natively
# native exit: 1
#> squares: 1 4 9 16 25 36 49 64
#> total from workers: 14 ids 6
#> texts: task 1 done|task 2 done|task 3 done
#> flags: true false
#> after close: false 0 ''

include "std:thread"

fn square(n: Int) -> Int:
    return n * n

# Sends its own square, then a text, then a flag, on the channels that
# follow the id it is given.
fn reporter(packed: Int) -> Int:
    let base = packed / 100
    let n = packed % 100
    let numbers = Channel(base)
    let texts = Channel(base + 1)
    send_int(numbers, square(n))
    send_string(texts, "task " + json_stringify_int(n) + " done")
    return n

fn main() -> Int:
    let threads = []
    for i in range(1, 9):
        push(threads, spawn("square", i))
    let line = "squares:"
    for t in threads:
        line = line + " " + json_stringify_int(join(t))
    print(line)

    let numbers = new_channel()
    let texts = new_channel()
    let reporters = []
    for i in range(1, 4):
        push(reporters, spawn("reporter", numbers.id * 100 + i))
    let total = 0
    let ids = 0
    let seen: [String] = []
    for t in reporters:
        total = total + recv_int(numbers)
        push(seen, recv_string(texts))
    for t in reporters:
        ids = ids + join(t)
    print("total from workers:", total, "ids", ids)

    # The texts arrive in any order; show them sorted by task number.
    let ordered = ""
    for k in range(1, 4):
        for s in seen:
            if s == "task " + json_stringify_int(k) + " done":
                if ordered != "":
                    ordered = ordered + "|"
                ordered = ordered + s
    print("texts:", ordered)

    let flags = new_channel()
    send_bool(flags, true)
    send_bool(flags, false)
    print("flags:", recv_bool(flags), recv_bool(flags))
    close(flags)
    let refused = send_int(flags, 1)
    let n = recv_int(flags)
    let text = recv_string(flags)
    print("after close:", refused, n, "'" + text + "'")
    return 0
