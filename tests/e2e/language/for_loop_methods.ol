# The loop variable has the element type, so method calls on it work.
#> A
#> BC

fn main() -> Int:
    for word in ["a", "bc"]:
        print(word.to_upper())
    return 0
