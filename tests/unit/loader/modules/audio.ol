include "std:hw"
fn audio_thing() -> Int:
    return 5
