# Comparisons, equality across types, and short-circuit and/or/not.
#> true false true true false true
#> true false true
#> false true
#> true false
#> right side skipped
#> false true
# differs: equality
#n! Native compile error: 29:11: in function 'main': '==' on lists cannot be compiled natively
# native exit: 1
#i> true false true true false true
#i> true false true
#i> false true
#i> true false
#i> right side skipped
#i! Unsupported binary operator 'Eq' between 'Array' and 'Array'
# interp exit: 1

fn loud() -> Bool:
    print("evaluated")
    return true

fn main() -> Int:
    print(1 < 2, 2 < 1, 2 <= 2, 3 >= 2, 3 > 3, 1 != 2)
    print("ab" == "ab", "ab" == "ba", 1.5 < 2.5)
    print(false and loud(), true or loud())
    print(not false, not true)
    print("right side skipped")
    print([1, 2] == [1, 3], (1, "a") == (1, "a"))
    return 0
