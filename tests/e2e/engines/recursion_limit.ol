# Unbounded recursion ends with the call-stack error on every engine: a try
# block catches it, and uncaught it ends the run with status 1. A chain of
# 1,021 calls below main still fits (the top level and main are frames too).
# exit: 1
#> 1021
#> caught: Call stack overflow (max depth 1024 frames)
#> still running
#! VM runtime error: Call stack overflow (max depth 1024 frames)

fn down(n: Int) -> Int:
    if n == 0:
        return 0
    return down(n - 1) + 1

fn forever(n: Int) -> Int:
    return forever(n + 1) + 1

fn main() -> Int:
    print(down(1021))
    try:
        forever(0)
    catch e:
        print("caught: " + e)
    print("still running")
    return forever(0)
