# A key tested by map_has is sure to be there only until something may take
# it out: here a function removes it before the read, which gives null on
# the machine. The native check follows calls into the program's functions
# and refuses the read.
#> null
#n! Native compile error: 17:15: in function 'main': 'map_get' of a key the map may not hold cannot be compiled natively; the machine gives null for a missing key, which native code has no value for, so read it under 'if map_has(map, key)' or compare it with null
# native exit: 1

let seen = {1: 10}

fn forget(key: Int):
    map_remove(seen, key)

fn main() -> Int:
    if map_has(seen, 1):
        forget(1)
        print(map_get(seen, 1))
    return 0
