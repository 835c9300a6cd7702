include "ext:json"

fn main() -> Int:
    print("json", json_version())
    return 0
