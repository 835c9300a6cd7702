# A thread that fills memory with small texts and catches nothing fails
# alone, with its line on standard error, though its own values fill the
# memory the line would be made in: every join of -1 has its line. Then the
# program goes on with the memory the thread held.
# address space: 150 MiB
#! Thread error in 'grow': VM runtime error: Out of memory
#> joined -1
#> after 1000

fn grow(n: Int) -> Int:
    let kept = array_new(n, "")
    for i in range(n):
        kept[i] = "item number " + json_stringify_int(i)
    return len(kept)

fn main() -> Int:
    print("joined", thread_join(thread_spawn("grow", 4000000)))
    let texts = array_new(1000, "")
    for k in range(1000):
        texts[k] = "text " + json_stringify_int(k)
    print("after", len(texts))
    return 0
