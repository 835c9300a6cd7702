# Calls nest natively as deep as on the machine, in a thread too, where the
# thread's function is the first frame (the top level is not there); after a
# caught failure the depth is what it was where the try began.
#> 1021
#> caught: Call stack overflow (max depth 1024 frames)
#> 1022

fn deep(n: Int) -> Int:
    if n == 0:
        return 0
    return deep(n - 1) + 1

fn in_thread(n: Int) -> Int:
    try:
        return deep(n + 1)
    catch e:
        print("caught: " + e)
    return deep(n)

fn main():
    print(deep(1021))
    print(thread_join(thread_spawn("in_thread", 1022)))
