# Memory refused to the character a text index makes fails that instruction
# as any failure does: the try catches it, and once the frames it unwound
# are gone the memory they kept is there again for the catch and after, in
# a thread and in main. (A thread's limits differ by engine, so the thread
# says only that it caught the failure; the catch still makes a text.)
# address space: 150 MiB
#> thread: caught
#> joined 1
#> caught Out of memory
#> caught Out of memory
#> still here 2 two

fn characters(n: Int) -> Int:
    let kept = array_new(n, "")
    let wide = "éàçüöñåøæ"
    for i in range(n):
        kept[i] = wide[i % 9]
    return n

fn refuse() -> String:
    try:
        return "made " + json_stringify_int(characters(3000000))
    catch e:
        return "caught " + e

fn in_thread(unused: Int) -> Int:
    print("thread: " + str_substring(refuse(), 0, 6))
    return 1

fn main() -> Int:
    print("joined", thread_join(thread_spawn("in_thread", 0)))
    print(refuse())
    print(refuse())
    let after = ["one", "two"]
    print("still here", len(after), after[1])
    return 0
