# Entry point of the fixture project (the manifest names it).
fn main() -> Int:
    print("project entry point")
    return 12
