# 100,000 texts kept, 100,000 chains of 100 KB with a call before a call
# operand (`base + "x=" + digits(i) + ", y=" + digits(j)`).
include "std:string"

fn digits(n: Int) -> String:
    return json_stringify_int(n)

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    for i in range(100000):
        let d = base + "x=" + digits(i % 10) + ", y=" + digits(i % 7)
        total = total + len(str_substring(d, i % 50, 60))
    print(len(keep), total)
    return 0
