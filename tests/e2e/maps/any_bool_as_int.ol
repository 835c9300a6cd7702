# A Bool taken from a map, where an Int is declared: the machine keeps the
# Bool (the checker types it Any). Native code would hold it as the Int 1,
# so the native check refuses the program in its own words.
#> true
#n! Native compile error: 10:18: in function 'main': a Bool where Int is declared cannot be compiled natively
# native exit: 1

fn main() -> Int:
    let flags = {1: true}
    let x: Int = map_get(flags, 1)
    print(x)
    return 0
