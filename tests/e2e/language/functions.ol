# Functions: parameters, recursion, early return, functions as values,
# calls before their definition and a function without a result.
#n! Native compile error: 37:13: in function 'main': function values cannot be compiled natively
# native exit: 1
#> 120
#> 55
#> 1 is odd
#> 6
#> said hello
#> ()

fn factorial(n: Int) -> Int:
    if n <= 1:
        return 1
    return n * factorial(n - 1)

fn fib(n: Int) -> Int:
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)

fn describe(n: Int) -> String:
    if n % 2 == 0:
        return "even"
    return "odd"

fn add_three(x: Int) -> Int:
    return x + 3

fn say(text: String):
    print("said", text)

fn main() -> Int:
    print(factorial(5))
    print(fib(10))
    print(1, "is", describe(1))
    let f = add_three
    print(f(f(0)))
    let result = say("hello")
    print(result)
    return 0
