# 100,000 small texts kept alive while 100,000 temporaries of about 100 KB
# each are made and dropped (10 GB made in all).
# The collector lets the heap grow with what the program keeps, so that
# collecting costs a bounded share of the time whatever is kept.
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
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        total = total + len(d) % 7
    print(len(keep), total)
    return 0

#> 100000 600000
