# 100,000 small texts kept alive while 100,000 temporaries of about 100 KB
# each are made, cut, and each kept for four rounds in a slot of a ring
# (`ring[i % 4] = d`). Natively the ring is a local list only stored into
# and read: each store gives back the text its slot held, rather than
# leaving 10 GB to the collector, which would mark the 100,000 kept texts
# on every collection.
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
    let ring = array_new(4, "")
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        total = total + len(str_substring(d, i % 50, 60))
        ring[i % 4] = d
    let tail = ""
    for k in range(4):
        tail = tail + json_stringify_int(str_index_of("0123456789", ring[k][len(ring[k]) - 1]))
    print(len(keep), total, len(ring[3]), tail)
    return 0

#> 100000 3550000 100001 6789
