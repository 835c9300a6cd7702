# The standard modules of texts and tests go into a kernel whole: their
# functions the kernel never calls are written too, for C of its own.
# platform: linux
# command: compile {file} --freestanding
# command: run {file}
#> AOT compiled freestanding kernel object 'modules_included.ol' -> 'modules_included.o'
#> ababab -1234
#> Assertion failed: expected `2`, got `1` (counted)

include "std:string"
include "std:test"

fn main() -> Int:
    print(repeat_str("ab", 3), int_to_str(-1234))
    assert_eq_string("a" + "b", "ab", "joined")
    try:
        assert_eq_int(1, 2, "counted")
    catch e:
        print(e)
    return 0
