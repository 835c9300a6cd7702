# 100,000 small texts kept alive while 100,000 temporaries of about 100 KB
# each are made, cut, and each kept until the next round in a text field of
# a struct that is rebuilt each round (`holder = Holder(d, i)`). Natively
# the struct is a local only rebuilt and read: each rebuild gives back the
# text its field held, rather than leaving 10 GB to the collector, which
# would mark the 100,000 kept texts on every collection.
# native address space: 400 MiB
# What it measures is the Linux collector's pace; under wine the Windows
# heap takes minutes over the 10 GB of large copies.
# platform: linux
include "std:string"

struct Holder:
    text: String
    n: Int

fn main() -> Int:
    let keep = array_new(100000, "")
    for i in range(100000):
        keep[i] = "k" + json_stringify_int(i)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    let holder = Holder("", 0)
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        total = total + len(str_substring(d, i % 50, 60))
        holder = Holder(d, i)
    print(len(keep), total, len(holder.text), holder.text[len(holder.text) - 1], holder.n)
    return 0

#> 100000 3550000 100001 9 99999
