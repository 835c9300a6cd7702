# Not-a-number shows as NaN wherever a Float is shown (print, show,
# assertion texts), whatever its sign; the infinities as inf and -inf. JSON
# has no such text: there it writes null.
#> NaN NaN NaN inf -inf
#> NaN 1.5
#> null
#> Assertion failed: expected `2.5`, got `NaN`
#! VM runtime error: Assertion failed: expected `NaN`, got `1.5` (note)
# exit: 1

let nan = 0.0 / 0.0
print(nan, -nan, sqrt(-1.0), 1.0 / 0.0, -1.0 / 0.0)
show(sqrt(-4.0), 1.5)
print(json_stringify_float(nan))
try:
    assert_eq(nan, 2.5)
catch e:
    print(e)
assert_eq(1.5, nan, "note")
