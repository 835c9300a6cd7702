# Passing assertions give Unit; failing ones raise their message, which a
# try block catches.
#n! Native compile error: 17:5: in function 'main': 'assert_eq' is not available in native code with these arguments
# native exit: 1
#> passed ()
#> Assertion failed: assertion failed
#> Assertion failed: custom message
#> Assertion failed: expected `2`, got `1`
#> Assertion failed: expected `[1, 3]`, got `[1, 2]` (lists differ)
#> Assertion failed: expected values to differ, but both were `same`
#> Assertion failed: expected values to differ, but both were `5` (five)
#> Panic: with a reason

fn main() -> Int:
    assert(true)
    assert(1 < 2, "never shown")
    assert_eq([1, 2], [1, 2])
    assert_ne("a", "b")
    print("passed", assert_eq(1, 1))
    try:
        assert(false)
    catch e:
        print(e)
    try:
        assert(1 > 2, "custom message")
    catch e:
        print(e)
    try:
        assert_eq(1, 2)
    catch e:
        print(e)
    try:
        assert_eq([1, 2], [1, 3], "lists differ")
    catch e:
        print(e)
    try:
        assert_ne("same", "same")
    catch e:
        print(e)
    try:
        assert_ne(5, 5, "five")
    catch e:
        print(e)
    try:
        panic("with a reason")
    catch e:
        print(e)
    return 0
