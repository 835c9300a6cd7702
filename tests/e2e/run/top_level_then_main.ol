# Top-level statements run first, then main.
#> first
#> second
#> main sees 42
# exit: 7

let answer = 42
print("first")

fn main() -> Int:
    print("main sees", answer)
    return 7

print("second")
