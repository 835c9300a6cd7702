# puts, reached through an extern declaration, writes its first argument as a
# line and gives 0; further arguments are ignored.
# differs: native-runtime
#n> first only
#n> 11
# native exit: 0
#> first only
#> 0

extern fn puts(s: String) -> Int

fn main() -> Int:
    print(puts("first only"))
    return 0
