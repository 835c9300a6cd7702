fn th0(n: Int) -> Int:
    panic("th0 " + json_stringify_int(n))

fn main() -> Int:
    print("joined", thread_join(thread_spawn("th0", 3)))
    try:
        print("joined", thread_join(thread_spawn("th0", 4)))
    catch e:
        print("caught", e)
    print("after")
    return 0
