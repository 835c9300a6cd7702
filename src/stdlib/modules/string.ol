# Orlith Standard String Library

fn repeat_str(s: String, count: Int) -> String:
    if count <= 0:
        return ""
    let result = ""
    let i = 0
    while i < count:
        result = result + s
        i = i + 1
    return result

fn is_empty_str(s: String) -> Bool:
    return s == ""

fn int_to_str(n: Int) -> String:
    if n == 0:
        return "0"
    let negative = n < 0
    # Digits are taken on the non-positive side: every positive Int has a
    # negative counterpart, but the most negative Int has no positive one.
    let val = n
    if not negative:
        val = -n
    let result = ""
    while val < 0:
        let d = -(val % 10)
        let digit = "0"
        if d == 1:
            digit = "1"
        elif d == 2:
            digit = "2"
        elif d == 3:
            digit = "3"
        elif d == 4:
            digit = "4"
        elif d == 5:
            digit = "5"
        elif d == 6:
            digit = "6"
        elif d == 7:
            digit = "7"
        elif d == 8:
            digit = "8"
        elif d == 9:
            digit = "9"
        result = digit + result
        val = val / 10
    if negative:
        result = "-" + result
    return result

fn int_to_string(n: Int) -> String:
    return int_to_str(n)

fn split_str(s: String, delim: String) -> [String]:
    return str_split(s, delim)

fn trim_str(s: String) -> String:
    return str_trim(s)

fn replace_str(s: String, from: String, to: String) -> String:
    return str_replace(s, from, to)

fn starts_with(s: String, prefix: String) -> Bool:
    return str_starts_with(s, prefix)

fn ends_with(s: String, suffix: String) -> Bool:
    return str_ends_with(s, suffix)

fn to_upper(s: String) -> String:
    return str_to_upper(s)

fn to_lower(s: String) -> String:
    return str_to_lower(s)

fn contains_str(s: String, sub: String) -> Bool:
    return str_contains(s, sub)

fn index_of(s: String, sub: String) -> Int:
    return str_index_of(s, sub)

fn substring(s: String, start: Int, end: Int) -> String:
    return str_substring(s, start, end)
