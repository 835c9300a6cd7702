# Text walk over mixed text: two- and three-byte characters among ASCII ones
include "std:string"

fn main() -> Int:
    let text = repeat_str("Über die Brücke läuft der Bär € ", 125000)
    let n = 0
    let wide = 0
    for ch in text:
        if ch == "a" or ch == "e" or ch == "i" or ch == "o" or ch == "u":
            n = n + 1
        elif len(ch) > 1:
            wide = wide + 1
    print(len(text), n, wide)
    return 0
