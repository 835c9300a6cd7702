# A key tested by map_has is sure to be there only until something may take
# it out: here a function removes it before the read, which gives null on
# the machine, stored where an Int is declared. The native check follows
# calls into the program's functions and refuses the read. Printed as it is
# read, the same read prints null natively too.
#> null
#> null 10
#n! Native compile error: 19:22: in function 'main': 'map_get' of a key the map may not hold cannot be compiled natively; the machine gives null for a missing key, which native code has no value for, so read it under 'if map_has(map, key)' or compare it with null
# native exit: 1

let seen = {1: 10}

fn forget(key: Int):
    map_remove(seen, key)

fn main() -> Int:
    if map_has(seen, 1):
        forget(1)
        let v: Int = map_get(seen, 1)
        print(v)
    seen[2] = 10
    print(map_get(seen, 1), map_get(seen, 2))
    return 0
