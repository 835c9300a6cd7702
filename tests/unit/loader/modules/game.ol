include "local:helper.ol"
fn game_thing() -> Int:
    return 6
