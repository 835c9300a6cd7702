# An extern named like a built-in is answered by the built-in on the machine;
# where orlith links the program, C has the built-in under another name, and
# the native build refuses the declaration in words that say so.
#> [a b]
#n! Native compile error: 8:1: the extern function 'str_trim' is named like a built-in, so this program cannot be compiled natively
# native exit: 1

extern fn str_trim(s: String) -> String

fn main() -> Int:
    print("[" + str_trim("  a b ") + "]")
    return 0
