# Unicode case mapping, the empty pattern and delimiter, trimming Unicode
# white space, substrings that would cut a character, and printing lists and
# maps of texts and truth values: the same on every engine.
#> HÉLLO STRASSE Ǆ→Ǆ FI
#> οδυσσευς σ ab i̇
#> xaxbxcx | - | ééé
#> [a, b c, ] [true, false] []
#> [, h, é, ] 1 2 [x y] h él
#> {1: true, 2: false} {true: 3}

fn main() -> Int:
    print(str_to_upper("héllo straße"), str_to_upper("ǆ→ǅ"), str_to_upper("ﬁ"))
    print(str_to_lower("ΟΔΥΣΣΕΥΣ"), str_to_lower("Σ"), str_to_lower("AB"), str_to_lower("İ"))
    print(str_replace("abc", "", "x"), "|", str_replace("", "", "-"), "|", str_replace("é", "", "é"))
    let words = ["a", "b c", ""]
    let flags = [true, false]
    let none: List[Bool] = []
    print(words, flags, none)
    print(str_split("hé", ""), len(str_split("", ",")), len(str_split("", "")), "[" + str_trim("\t x y \n") + "]", str_substring("héllo", 0, 2), str_substring("héllo", 2, 4))
    let marks = {1: true, 2: false}
    let counts = {true: 3}
    print(marks, counts)
    return 0
