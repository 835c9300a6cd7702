# Memory the system refuses fails as any failure does: a try catches it, in
# main and in a thread, and the program goes on with the memory given back.
# Lists beyond memory fail at once; a text replaced into one of a gigabyte,
# or doubled without end, fails when the address space runs out.
# address space: 150 MiB
#> main: 'array_new' cannot allocate 4000000000000 elements
#> main: 'array_new' cannot allocate 2305843009213693952 elements
#> main: 'range' cannot allocate 9223372036854775807 elements
#> main: Out of memory
#> main: Out of memory
#> thread: 'array_new' cannot allocate 4000000000000 elements
#> thread: 'array_new' cannot allocate 2305843009213693952 elements
#> thread: 'range' cannot allocate 9223372036854775807 elements
#> thread: Out of memory
#> thread: Out of memory
#> joined 5
#> still here 1000 1000000

fn refusals(in_thread: Int) -> Int:
    let who = "main"
    if in_thread == 1:
        who = "thread"
    let caught = 0
    try:
        let numbers = array_new(4000000000000, 0)
        print(who + ": made", len(numbers))
    catch e:
        print(who + ": " + e)
        caught = caught + 1
    try:
        let texts = array_new(2305843009213693952, "x")
        print(who + ": made", len(texts))
    catch e:
        print(who + ": " + e)
        caught = caught + 1
    try:
        let all = range(0, 9223372036854775807)
        print(who + ": made", len(all))
    catch e:
        print(who + ": " + e)
        caught = caught + 1
    let thousand = ""
    for i in range(1000):
        thousand = thousand + "a"
    let million = str_replace(thousand, "a", thousand)
    try:
        let huge = str_replace(thousand, "a", million)
        print(who + ": made", len(huge))
    catch e:
        print(who + ": " + e)
        caught = caught + 1
    let doubled = "0123456789abcdef"
    try:
        while true:
            doubled = doubled + doubled
    catch e:
        print(who + ": " + e)
        caught = caught + 1
    return caught

fn main() -> Int:
    refusals(0)
    let t = thread_spawn("refusals", 1)
    print("joined", thread_join(t))
    let thousand = ""
    for i in range(1000):
        thousand = thousand + "a"
    print("still here", len(thousand), len(str_replace(thousand, "a", thousand)))
    return 0
