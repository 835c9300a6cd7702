# Memory filled by data held outside a try: the catch begins with memory
# still full, and its variable gets the failure's text all the same; once
# the function that held the data returns, memory is there again. In main
# and in a thread.
# address space: 150 MiB
#> thread: caught Out of memory
#> joined 1
#> main: caught Out of memory
#> after 1000

fn fill() -> String:
    let kept = array_new(4000000, "")
    let caught = "nothing"
    try:
        for i in range(len(kept)):
            kept[i] = json_stringify_int(i)
    catch e:
        caught = e
    return caught

fn in_thread(unused: Int) -> Int:
    print("thread: caught " + fill())
    return 1

fn main() -> Int:
    print("joined", thread_join(thread_spawn("in_thread", 0)))
    print("main: caught " + fill())
    let texts = array_new(1000, "")
    for k in range(1000):
        texts[k] = "text " + json_stringify_int(k)
    print("after", len(texts))
    return 0
