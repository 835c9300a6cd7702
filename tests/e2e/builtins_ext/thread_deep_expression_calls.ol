# A recursion whose every frame holds a deeply nested expression (the call
# inside 40 negations) nests as deep in a thread as in main: 1,021 calls
# under main, 1,022 under the thread's function.
#> 1021
#> 1022

fn deep(n: Int) -> Int:
    if n == 0:
        return 0
    return -(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(-(deep(n - 1) + 1))))))))))))))))))))))))))))))))))))))))

fn worker(n: Int) -> Int:
    return deep(n)

fn main():
    print(deep(1021))
    print(thread_join(thread_spawn("worker", 1022)))
