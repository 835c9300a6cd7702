include "std:gui"
fn icons_thing() -> Int:
    return 2
