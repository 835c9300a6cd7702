# Fixture: the user's own entry file, which init must not replace.
fn main() -> Int:
    print("my own program")
    return 0
