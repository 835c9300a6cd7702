# break and continue that leave a try block drop its handler: a later
# failure is not caught by it.
# exit: 1
#> left the loop
#> continued 1
#> continued 2
#! VM runtime error: Panic: uncaught

fn main() -> Int:
    let i = 0
    while true:
        try:
            break
        catch e:
            print("stale handler caught", e)
    print("left the loop")
    while i < 2:
        i = i + 1
        try:
            print("continued", i)
            continue
        catch e:
            print("stale handler caught", e)
    panic("uncaught")
    return 0
