# puts, reached through an extern declaration, writes its first argument as a
# line and gives 0; further arguments are ignored.
#> first only
#> 0

extern fn puts(s: String) -> Int

fn main() -> Int:
    print(puts("first only"))
    return 0
