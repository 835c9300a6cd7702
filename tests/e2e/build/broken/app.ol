# Fixture: fails the type check.
fn main() -> Int:
    return "no"
