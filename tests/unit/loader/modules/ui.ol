include "std:gui"
include "std:string"
include "std:icons"
fn ui_thing() -> Int:
    return 3
