# Unicode case mapping, replacing the empty pattern and printing lists of
# texts and truth values: the same on every engine.
#> HÉLLO STRASSE Ǆ→Ǆ FI
#> οδυσσευς σ ab i̇
#> xaxbxcx | - | ééé
#> [a, b c, ] [true, false] []

fn main() -> Int:
    print(str_to_upper("héllo straße"), str_to_upper("ǆ→ǅ"), str_to_upper("ﬁ"))
    print(str_to_lower("ΟΔΥΣΣΕΥΣ"), str_to_lower("Σ"), str_to_lower("AB"), str_to_lower("İ"))
    print(str_replace("abc", "", "x"), "|", str_replace("", "", "-"), "|", str_replace("é", "", "é"))
    let words = ["a", "b c", ""]
    let flags = [true, false]
    let none: List[Bool] = []
    print(words, flags, none)
    return 0
