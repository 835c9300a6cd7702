# A 5.4 MB text (120,000 sentences of 45 bytes) built by appending, then
# walked one character at a time with `for ch in text`, counting vowels.

fn main() -> Int:
    let text = ""
    let i = 0
    while i < 120000:
        text = text + "the quick brown fox jumps over the lazy dog. "
        i = i + 1
    let vowels = 0
    for ch in text:
        if ch == "a" or ch == "e" or ch == "i" or ch == "o" or ch == "u":
            vowels = vowels + 1
    print(len(text), vowels)
    return 0
