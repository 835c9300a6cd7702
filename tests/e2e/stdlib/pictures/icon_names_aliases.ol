# The icon grid by aliases, falling-back styles, default-style functions and
# unknown names: the same pixels as its canonical twin.
# snapshot: 452x260 b1e7ef1141348cb8
#> 136
include "local:icon_grid.ol"

fn main() -> Int:
    print(icon_grid(true))
    return 0
