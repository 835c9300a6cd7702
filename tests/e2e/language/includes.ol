# A local include and a standard-library module bring their functions and
# structs into the program; a second include of the same file adds nothing.
#> 12
#> ababab
#> true

include "lib/geometry.ol"
include "lib/geometry.ol"
include "std:string"

fn main() -> Int:
    print(area(Size(3, 4)))
    print(repeat_str("ab", 3))
    print(is_empty_str(""))
    return 0
