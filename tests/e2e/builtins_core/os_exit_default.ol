# os_exit with a code that is not an Int exits with status 0, even when main
# would have returned another status.
#n! Native compile error: 6:1: the extern function 'os_exit' is named like a built-in, so this program cannot be compiled natively
# native exit: 1

extern fn os_exit(code: String) -> Unit

fn main() -> Int:
    print("leaving")
    os_exit("7")
    return 5

#> leaving
