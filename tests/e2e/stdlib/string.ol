# std:string on the virtual machine: the module's own helpers (repeat and
# integer formatting) and its wrappers of the text built-ins.
#n! Native compile error: 17:9: in function 'main': 'push' is not available in native code; make the list at its full length with array_new(count, value) and store each element with xs[i] = value
# native exit: 1
include "std:string"

fn main() -> Int:
    print("[" + repeat_str("ab", 3) + "]", "[" + repeat_str("x", 0) + "]", "[" + repeat_str("x", -2) + "]")
    print(is_empty_str(""), is_empty_str(" "))
    print(int_to_str(0), int_to_str(7), int_to_str(-42), int_to_str(1234567890), int_to_string(-5))
    print(int_to_str(9223372036854775807), int_to_str(-9223372036854775807 - 1))
    print(int_to_str(100) + "%", len(int_to_str(-9223372036854775807 - 1)))

    let words = split_str("red, green ,blue", ",")
    let trimmed = []
    for w in words:
        push(trimmed, trim_str(w))
    print(trimmed)
    print(replace_str("a-b-c", "-", "+"), starts_with("orlith", "or"), ends_with("orlith", "th"))
    print(to_upper("straße"), to_lower("ÀB"), contains_str("haystack", "st"), index_of("héllo", "l"))
    print(substring("hello world", 6, 11), substring("héllo", 1, 3))
    return 0

#> [ababab] [] []
#> true false
#> 0 7 -42 1234567890 -5
#> 9223372036854775807 -9223372036854775808
#> 100% 20
#> [red, green, blue]
#> a+b+c true true
#> STRASSE àb true 3
#> world é
