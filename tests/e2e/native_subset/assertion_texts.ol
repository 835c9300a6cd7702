# Caught assertion and panic failures carry the machine's texts natively
# too: values in backticks, the note in parentheses, Floats in the
# machine's digits; an uncaught one ends the run with status 1.
# exit: 1
#> passed
#> Assertion failed: expected `2`, got `1`
#> Assertion failed: expected `b`, got `a` (texts)
#> Assertion failed: expected `false`, got `true` ()
#> Assertion failed: expected `0.3`, got `0.30000000000000004`
#> Assertion failed: expected values to differ, but both were `7` (sevens)
#> Assertion failed: expected values to differ, but both were `same`
#> Assertion failed: assertion failed
#> Assertion failed: custom
#> Assertion failed: 
#> Panic: boom
#> last line
#! VM runtime error: Assertion failed: expected `4`, got `5` (2 + 2)

fn fail_eq_int():
    assert_eq(1, 2)

fn main() -> Int:
    assert(true)
    assert(1 < 2, "never shown")
    assert_eq(2 + 2, 4, "sum")
    assert_eq("a" + "b", "ab")
    assert_ne(1.5, 2.5)
    assert_ne(true, false, "flags")
    print("passed")
    try:
        fail_eq_int()
    catch e:
        print(e)
    try:
        assert_eq("a", "b", "texts")
    catch e:
        print(e)
    try:
        assert_eq(true, false, "")
    catch e:
        print(e)
    try:
        assert_eq(0.1 + 0.2, 0.3)
    catch e:
        print(e)
    try:
        assert_ne(7, 7, "sevens")
    catch e:
        print(e)
    try:
        assert_ne("same", "same")
    catch e:
        print(e)
    try:
        assert(false)
    catch e:
        print(e)
    try:
        assert(1 > 2, "custom")
    catch e:
        print(e)
    try:
        assert(false, "")
    catch e:
        print(e)
    try:
        panic("boom")
    catch e:
        print(e)
    print("last line")
    assert_eq(2 + 3, 4, "2 + 2")
    return 0
