include "std:audio"
fn hw_thing() -> Int:
    return 4
