# The loop variable has the element type, so method calls on it work.
# needs: len str_to_upper
#> A
#> BC

fn main() -> Int:
    for word in ["a", "bc"]:
        print(word.to_upper())
    return 0
