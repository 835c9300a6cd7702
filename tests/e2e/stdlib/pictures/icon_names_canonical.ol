# The icon grid by canonical names and styles, with plain dots where the
# twin case draws unknown names.
# snapshot: 452x260 b1e7ef1141348cb8
#> 136
include "local:icon_grid.ol"

fn main() -> Int:
    print(icon_grid(false))
    return 0
