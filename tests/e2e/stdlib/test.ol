# std:test on the virtual machine: passing assertions are silent, failing
# ones fail with the assertion built-ins' messages (catchable), and an
# uncaught one ends the run with status 1.
include "std:test"

fn expect_failure(label: String, message: String):
    print(label + " -> " + message)

fn main() -> Int:
    assert_true(1 < 2, "ordering")
    assert_false(2 < 1, "ordering")
    assert_eq_int(2 + 2, 4, "sum")
    assert_eq_string("a" + "b", "ab", "concat")
    assert_eq_bool(true, true, "flags")
    assert_ne_int(1, 2, "distinct")
    assert_ne_string("x", "y", "distinct")
    print("all passing assertions passed")

    try:
        assert_true(false, "must hold")
    catch e:
        expect_failure("assert_true", e)
    try:
        assert_false(true, "must not hold")
    catch e:
        expect_failure("assert_false", e)
    try:
        assert_eq_int(1, 2, "sum")
    catch e:
        expect_failure("assert_eq_int", e)
    try:
        assert_eq_string("got", "want", "")
    catch e:
        expect_failure("assert_eq_string", e)
    try:
        assert_eq_bool(true, false, "flags")
    catch e:
        expect_failure("assert_eq_bool", e)
    try:
        assert_ne_int(3, 3, "ids")
    catch e:
        expect_failure("assert_ne_int", e)
    try:
        assert_ne_string("same", "same", "names")
    catch e:
        expect_failure("assert_ne_string", e)
    assert_eq_int(len("abc"), 4, "length")
    print("not reached")
    return 0

# exit: 1
#> all passing assertions passed
#> assert_true -> Assertion failed: must hold
#> assert_false -> Assertion failed: must not hold
#> assert_eq_int -> Assertion failed: expected `2`, got `1` (sum)
#> assert_eq_string -> Assertion failed: expected `want`, got `got` ()
#> assert_eq_bool -> Panic: [ASSERTION FAILED] flags
#> assert_ne_int -> Assertion failed: expected values to differ, but both were `3` (ids)
#> assert_ne_string -> Assertion failed: expected values to differ, but both were `same` (names)
#! VM runtime error: Assertion failed: expected `4`, got `3` (length)
