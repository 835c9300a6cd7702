# Text built-ins on the virtual machine: parsing a small CSV record, case
# mapping by Unicode rules, byte offsets in UTF-8 text, and the cases at the
# edges (empty separators, empty parts, offsets inside a character).
#n! Native compile error: 19:9: in function 'main': 'push' is not available in native code; make the list at its full length with array_new(count, value) and store each element with xs[i] = value
# native exit: 1

fn show_pieces(label: String, pieces: [String]):
    let out = label + ":"
    for piece in pieces:
        out = out + " <" + piece + ">"
    print(out)

fn main() -> Int:
    # str_split: pieces between separators, scanned from the left.
    let record = "  Ada Lovelace , 1815,London,, "
    show_pieces("fields", str_split(record, ","))
    let cleaned = []
    for field in record.split(","):
        push(cleaned, str_trim(field))
    print(cleaned)
    show_pieces("blank", str_split("a b  c", " "))
    show_pieces("no separator found", str_split("abc", ";"))
    show_pieces("empty text", str_split("", ","))
    show_pieces("empty separator", str_split("héj", ""))
    show_pieces("long separator", str_split("a<->b<->", "<->"))
    show_pieces("overlapping", str_split("aaaa", "aa"))

    # str_trim removes Unicode white space (here no-break, em and ideographic
    # spaces and the next-line character), not the zero-width space.
    print("[" + str_trim(" \t\n hi there \r\n") + "]")
    print("[" + str_trim("  wide　") + "]")
    print("[" + str_trim("​zero width​") + "]")
    print("[" + str_trim("   ") + "]")

    # str_replace: every non-overlapping occurrence, from the left.
    print(str_replace("the cat sat on the mat", "at", "og"))
    print(str_replace("aaa", "aa", "b"), str_replace("ab", "", "-"), str_replace("héllo", "", "."))
    print(str_replace("abc", "x", "y"), str_replace("", "", "!"), "a.b.c".replace(".", ""))

    # Prefixes, suffixes and parts; the empty one is always found.
    print(str_starts_with("orlith.toml", "orlith"), str_starts_with("orlith", "orlith.toml"), str_starts_with("x", ""))
    print(str_ends_with("main.ol", ".ol"), str_ends_with("main.ol", ".olbc"), "abc".ends_with(""))
    print(str_contains("haystack", "st"), str_contains("haystack", "needle"), str_contains("", ""), "abc".contains("bc"))

    # Byte offsets: é takes two bytes.
    print(str_index_of("héllo", "l"), str_index_of("abc", "z"), str_index_of("abc", ""), "abcabc".index_of("ca"))

    # Full Unicode case mapping; one character may become several.
    print(str_to_upper("straße"), str_to_upper("ﬁx"), str_to_upper("héllo wörld"), "mixed Case".to_upper())
    print(str_to_lower("ΟΔΥΣΣΕΥΣ"), str_to_lower("ΣΑΣ ΣΑΣ."), str_to_lower("İ"), "ÀÉÎ".to_lower())
    print(str_to_upper(""), str_to_lower("123 !?"))

    # str_substring counts bytes and clamps its offsets.
    let word = "hello"
    print(str_substring(word, 1, 3), "[" + str_substring(word, 3, 1) + "]", str_substring(word, -5, 99))
    print(str_substring(word, 2, 5), "[" + str_substring(word, 9, 12) + "]", str_substring(word, 0, -1) + "|", word.substring(1, 4))
    # An offset inside a character moves back to the character's start.
    let accented = "héllo"
    print(str_substring(accented, 0, 2), str_substring(accented, 2, 6), str_substring(accented, 1, 2) + "|")
    print(str_substring(accented, 0, 2) + str_substring(accented, 2, 6) == accented)
    print(str_substring("日本語", 1, 7), len(str_substring("日本語", 4, 9)))
    return 0

#> fields: <  Ada Lovelace > < 1815> <London> <> < >
#> [Ada Lovelace, 1815, London, , ]
#> blank: <a> <b> <> <c>
#> no separator found: <abc>
#> empty text: <>
#> empty separator: <> <h> <é> <j> <>
#> long separator: <a> <b> <>
#> overlapping: <> <> <>
#> [hi there]
#> [wide]
#> [​zero width​]
#> []
#> the cog sog on the mog
#> ba -a-b- .h.é.l.l.o.
#> abc ! abc
#> true false true
#> true false true
#> true false true true
#> 3 -1 0 2
#> STRASSE FIX HÉLLO WÖRLD MIXED CASE
#> οδυσσευς σας σας. i̇ àéî
#>  123 !?
#> el [] hello
#> llo [] | ell
#> h éllo |
#> true
#> 日本 6
