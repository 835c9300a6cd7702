# os_exit ends the whole process at once: a try block does not see it, the
# code after it never runs, and the status is the code's low 32 bits (the
# shell then sees the low byte: 4294967303 is 2^32 + 7).

fn shut_down(code: Int) -> Int:
    print("shutting down")
    os_exit(code)
    print("still running")
    return 1

fn main() -> Int:
    try:
        shut_down(4294967303)
    catch e:
        print("caught:", e)
    print("after the try")
    return 0

# exit: 7
#> shutting down
