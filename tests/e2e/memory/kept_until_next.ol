# 100,000 small texts kept alive while 100,000 temporaries of about 100 KB
# each are made, cut, and each kept until the next round by an outer
# variable (`last = d`). Natively the variable holds a text nothing else
# keeps: each assignment gives back the text it held, as the machine's
# count of references does, rather than leaving 10 GB to the collector,
# which would mark the 100,000 kept texts on every collection.
# native address space: 400 MiB
# What it measures is the Linux collector's pace; under wine the Windows
# heap takes minutes over the 10 GB of large copies.
# platform: linux
include "std:string"

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    let last = ""
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        total = total + len(str_substring(d, i % 50, 60))
        last = d
    print(len(keep), total, len(last), last[len(last) - 1])
    return 0

#> 100000 3550000 100001 9
