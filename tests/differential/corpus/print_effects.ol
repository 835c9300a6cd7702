fn f4() -> Int:
    print("s", true, "s")
    return 0

fn main() -> Int:
    print(0, f4())
    return 0
