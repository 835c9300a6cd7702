# str_index_of, str_contains, str_replace and str_split cost time linear in
# the lengths of the text and the pattern on every engine, whatever the
# bytes: 4,000,000 "a" against patterns of 1,000,001 bytes that agree with
# the text at every place up to their last or their middle byte (comparing
# at each place would take about a minute per search, past the driver's time
# limit), then the same patterns found, once and twice. Offsets are in bytes.
#> -1 false -1 false
#> 4000000 1
#> 3000000 false 3000000
#> 3 3000000 3000000 0
#> 6000004 é é
include "std:string"

fn main() -> Int:
    let n = 4000000
    let m = 1000000
    let text = repeat_str("a", n)
    let half = repeat_str("a", m / 2)
    let last = repeat_str("a", m) + "b"
    let middle = half + "b" + half
    print(str_index_of(text, last), str_contains(text, last), str_index_of(text, middle), str_contains(text, middle))
    print(len(str_replace(text, last, "x")), len(str_split(text, middle)))
    let ended = text + "b"
    print(str_index_of(ended, last), str_contains(ended, middle), str_index_of(ended + "b", last + "b"))
    let parts = str_split(ended + ended, last)
    print(len(parts), len(parts[0]), len(parts[1]), len(parts[2]))
    let replaced = str_replace(ended + ended, last, "é")
    print(len(replaced), str_substring(replaced, 3000000, 3000002), str_substring(replaced, 6000002, len(replaced)))
    return 0
