# Unbounded recursion ends with the call-depth message.
# exit: 1
#! VM runtime error: Call stack overflow (max depth 1024 frames)

fn down(n: Int) -> Int:
    return down(n + 1) + 1

fn main() -> Int:
    return down(0)
