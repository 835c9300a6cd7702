# A variable bound to what map_get gives has type Any, which natively is an
# Int (or a Bool from a map of Bools): a text put in it later is refused
# (built, gcc failed on it), as is null, which native code has no Int for.
#> 2
#> text
#n! Native compile error: 11:5: a value of type String where Any (an Int in native code) is declared cannot be compiled natively
# native exit: 1

let v = map_get({1: 2}, 1)
print(v)
v = "text"
print(v)
