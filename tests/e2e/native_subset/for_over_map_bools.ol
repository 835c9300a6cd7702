# A for over a value of type Any that holds a Bool (taken from a map of
# Bools, inline, through a list of keys or values, or a variable) fails on
# the machine; natively such a value is a Bool, and the native build refuses
# the loop in its own words (built, gcc failed on it).
#> 'for' loop expects Array or String, found 'Bool'
#> 'for' loop expects Array or String, found 'Bool'
#> 'for' loop expects Array or String, found 'Bool'
#n! Native compile error: 13:18: in function 'main': a 'for' over a value of type Any cannot be compiled natively
# native exit: 1

fn main() -> Int:
    try:
        for e in map_get({1: true}, 1):
            print("never", e)
    catch e:
        print(e)
    try:
        for e in map_values({1: true})[0]:
            print("never", e)
    catch e:
        print(e)
    let flag = map_keys({true: 1})[0]
    try:
        for e in flag:
            print("never", e)
    catch e:
        print(e)
    return 0
