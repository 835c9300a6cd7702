# A text built by appending in a loop costs time and memory linear in its
# length on every engine (natively too: 65,535 appends used to copy the
# whole text each time, gigabytes in all): std:string's repeat_str, a local,
# a global and a struct field, each grown one piece at a time; texts holding
# a NUL byte keep every byte.
#> 65535 ttttt
#> 50000 012345678901 0123456789
#> 60000 abab
#> 90000 xyzxyz
#> 3000 true 2 1000
include "std:string"

struct Doc:
    body: String

let log = ""

fn digits(n: Int) -> String:
    let s = ""
    let i = 0
    while i < n:
        s = s + json_stringify_int(i % 10)
        i = i + 1
    return s

fn main():
    let r = repeat_str("t", 65535)
    print(len(r), str_substring(r, 65530, 65535))
    let d = digits(50000)
    print(len(d), str_substring(d, 0, 12), str_substring(d, 49990, 50000))
    let i = 0
    while i < 30000:
        log = log + "ab"
        i = i + 1
    print(len(log), str_substring(log, 59996, 60000))
    let doc = Doc("")
    i = 0
    while i < 30000:
        doc.body = doc.body + "xyz"
        i = i + 1
    print(len(doc.body), str_substring(doc.body, 89994, 90000))
    let z = json_get_str("{\"a\": \"x\\u0000y\"}", "a")
    let t = ""
    i = 0
    while i < 1000:
        t = t + z
        i = i + 1
    print(len(t), t == repeat_str(z, 1000), str_index_of(t, "y"), len(str_split(t, "yx")))
