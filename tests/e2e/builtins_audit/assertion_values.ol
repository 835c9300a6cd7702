# Assertion and panic messages show values that are not texts by their
# display, and compare values of different variants as unequal. A value of
# type Any (out of map_get) reaches the checks the checker cannot see.
#n! Native compile error: 10:24: in function 'main': a value of type Float where Any (an Int in native code) is declared cannot be compiled natively
# native exit: 1

fn main() -> Int:
    let any = {}
    any["one"] = 1
    any["float one"] = 1.0
    any["list"] = [1.5, 2.0]
    any["text"] = "note"
    try:
        assert(map_get(any, "one"))
    catch e:
        print(e)
    try:
        assert(false, map_get(any, "list"))
    catch e:
        print(e)
    try:
        panic(map_get(any, "float one"))
    catch e:
        print(e)
    try:
        panic(map_get(any, "list"))
    catch e:
        print(e)
    try:
        assert_eq(map_get(any, "one"), map_get(any, "float one"))
    catch e:
        print(e)
    try:
        assert_eq(map_get(any, "one"), map_get(any, "float one"), map_get(any, "text"))
    catch e:
        print(e)
    # A third argument that is not a String adds nothing.
    try:
        assert_eq(map_get(any, "list"), map_get(any, "one"), map_get(any, "one"))
    catch e:
        print(e)
    try:
        assert_ne(map_get(any, "list"), [1.5, 2.0], map_get(any, "list"))
    catch e:
        print(e)
    assert_ne(map_get(any, "one"), map_get(any, "float one"))
    assert_eq(map_get(any, "list"), [1.5, 2.0])
    print("done")
    return 0

#> 'assert' condition must be Bool, got 'Int'
#> Assertion failed: [1.5, 2]
#> Panic: 1
#> Panic: [1.5, 2]
#> Assertion failed: expected `1`, got `1`
#> Assertion failed: expected `1`, got `1` (note)
#> Assertion failed: expected `1`, got `[1.5, 2]`
#> Assertion failed: expected values to differ, but both were `[1.5, 2]`
#> done
