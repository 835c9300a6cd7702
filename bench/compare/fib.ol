# Recursive Fibonacci: calls, returns, comparisons and integer arithmetic.

fn fib(n: Int) -> Int:
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)

fn main() -> Int:
    print(fib(30))
    return 0
