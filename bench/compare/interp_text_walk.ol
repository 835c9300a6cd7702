# Text walk: the vowels of a 5.6 MB text, character by character
include "std:string"

fn main() -> Int:
    let text = repeat_str("The quick brown fox jumps over the lazy dog. ", 125000)
    let n = 0
    for ch in text:
        if ch == "a" or ch == "e" or ch == "i" or ch == "o" or ch == "u":
            n = n + 1
    print(len(text), n)
    return 0
