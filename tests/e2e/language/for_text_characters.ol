# for over a text gives each character in order (one to four bytes, controls
# and quotes included), nothing for the empty text; characters kept after the
# loop stay what they were; a store into the variable lasts for its round
# (inside a try too); break, continue and return; the text is read once.
# Single characters by index, split and substring agree with the loop's.
#> [a][-][b] [é][€][😀][z]  [ ][\]["]
#> characters 5 bytes 8
#> [a, b, c, a, é] 5 true true béa 2
#> wwyy
#> a none
#> abab
#> after throw p!
#> after throw q!
#> a é € b false 3
#> [, x, y, ]  q A
#> pairs 3

fn spell(text: String) -> String:
    let out = ""
    for ch in text:
        out = out + "[" + ch + "]"
    return out

fn first_vowel(text: String) -> String:
    for ch in text:
        if str_contains("aeiou", ch):
            return ch
    return "none"

fn main() -> Int:
    # ASCII, two-, three- and four-byte characters, controls and the empty text.
    print(spell("a-b"), spell("é€😀z"), spell(""), spell(" \\\""))
    let count = 0
    let bytes = 0
    for ch in "hé\n€!":
        count = count + 1
        bytes = bytes + len(ch)
    print("characters", count, "bytes", bytes)
    # Characters kept, compared and joined after the loop.
    let kept = array_new(5, "")
    let at = 0
    for ch in "abcaé":
        kept[at] = ch
        at = at + 1
    let a_count = 0
    for k in kept:
        if k == "a":
            a_count = a_count + 1
    print(kept, len(kept), kept[0] == kept[3], kept[0] == "a", kept[1] + kept[4] + kept[0], a_count)
    # A store into the variable lasts for its round; break and continue.
    let rounds = ""
    for ch in "wxyz":
        ch = ch + ch
        if ch == "xx":
            continue
        if ch == "zz":
            break
        rounds = rounds + ch
    print(rounds)
    print(first_vowel("rhythm and"), first_vowel("xyz"))
    # The text is read once: changing the variable that held it changes nothing.
    let word = "ab"
    for ch in word:
        word = word + ch
    print(word)
    # A store inside a try survives the throw that leaves it.
    for ch in "pq":
        try:
            ch = ch + "!"
            throw "x"
        catch e:
            print("after throw", ch)
    # One character by index, and one-character slices.
    let mixed = "aé€b"
    print(mixed[0], mixed[1], mixed[2], mixed[3], mixed[0] == mixed[3], len(mixed[2]))
    print(str_split("xy", ""), str_substring(mixed, 3, 4), str_trim("  q  "), str_to_upper(mixed[0]))
    # Characters of one text in another: nested loops.
    let pairs = 0
    for a in "abc":
        for b in "cba":
            if a == b:
                pairs = pairs + 1
    print("pairs", pairs)
    return 0
