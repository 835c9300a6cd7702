# Functions the program never runs are neither judged by the native check
# nor written into the C, even where C cannot take them: a tuple result, a
# `push`, a function only such a function calls, a thread start by a
# computed name.
#> 3 ok

fn pair() -> (Int, Int):
    return (1, 2)

fn grow(xs: List[Int]):
    push(xs, 3)

fn only_from_unused() -> (Int, Int):
    return pair()

fn start(name: String) -> Int:
    return thread_spawn(name)

fn three() -> Int:
    return 3

print(three(), "ok")
