# 100,000 texts kept, 100,000 temporaries of 90 KB each made by a built-in
# (`let d = str_substring(base, ...)`).
include "std:string"

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    for i in range(100000):
        let d = str_substring(base, i % 50, 90000 + i % 7)
        total = total + str_index_of(d, "j") + len(d) % 7
    print(len(keep), total)
    return 0
