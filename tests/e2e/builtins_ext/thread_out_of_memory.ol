# A thread whose text outgrows the memory the system gives fails alone:
# its failure is reported, its join gives -1, and the program and its other
# threads go on (and can use the memory the failed thread held).
# address space: 150 MiB
#! Thread error in 'grow': VM runtime error: Out of memory
#> grow joined -1
#> count joined 4950
#> after 1000000 still here

fn grow(n: Int) -> Int:
    let s = "abcdefghijklmnop"
    while true:
        s = s + s + "x"
    return len(s)

fn count(n: Int) -> Int:
    let total = 0
    for i in range(n):
        total = total + i
    return total

fn main():
    let ch = channel_new()
    channel_send_string(ch, "still here")
    let t = thread_spawn("grow", 1)
    let c = thread_spawn("count", 100)
    print("grow joined", thread_join(t))
    print("count joined", thread_join(c))
    let s = ""
    let i = 0
    while i < 1000:
        s = s + "0123456789"
        i = i + 1
    let big = ""
    i = 0
    while i < 100:
        big = big + s
        i = i + 1
    print("after", len(big), channel_recv_string(ch))
