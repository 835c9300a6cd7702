# A later argument that both changes a global map in place and reassigns it:
# the machine's operand holds the old map with the change, which native code
# can neither read early (the insert may move the entries) nor late (the new
# map). The build refuses the program.
#> 2
#n! Native compile error: 19:12: 'm' is both changed in place and reassigned by a later argument, so this program cannot be compiled natively
# native exit: 1

let m = {1: 1}

fn size(a: Map[Int, Int], b: Int) -> Int:
    return len(a)

fn refill() -> Int:
    m[2] = 2
    m = {1: 50}
    return 0

print(size(m, refill()))
