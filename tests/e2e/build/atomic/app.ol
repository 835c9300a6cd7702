# Fixture: a program the builder compiles.
fn main() -> Int:
    print("atomic")
    return 0
