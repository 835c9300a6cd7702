# A map read of a key the map does not hold gives null, and a stored 0 is 0:
# the first read below is present, the second is null, stored where an Int
# is declared, and adding to it fails. Native code has no null for such a
# read: the check refuses the second, whose key is not sure to be there.
#> present 0
#! VM runtime error: Cannot add types 'Null' and 'Int'
# exit: 1
#n! Native compile error: 22:18: in function 'main': 'map_get' of a key the map may not hold cannot be compiled natively; the machine gives null for a missing key, which native code has no value for, so read it under 'if map_has(map, key)' or compare it with null
# native exit: 1
# differs: wording
#i> present 0
#i! Unsupported binary operator 'Add' between 'Null' and 'Int'
# interp exit: 1

fn main() -> Int:
    let counts = {1: 0, 2: 5}
    let v = map_get(counts, 1)
    if v == null:
        print("missing")
    else:
        print("present", v)
    let x: Int = map_get(counts, 9)
    print(x + 1)
    return 0
