# 20,000 closed channels that still hold a message each, kept while
# 100,000 temporaries of about 100 KB each are made and dropped.
# What the channels hold is live data the collector's pace follows.
# native address space: 400 MiB
# What it measures is the Linux collector's pace; under wine the Windows
# heap takes minutes over the 10 GB of large copies.
# platform: linux
include "std:string"

fn main() -> Int:
    let first = 0
    for i in range(20000):
        let c = channel_new()
        if i == 0:
            first = c
        channel_send_string(c, "k" + json_stringify_int(i))
        channel_close(c)
    let base = repeat_str("abcdefghij", 10000)
    let total = 0
    for i in range(100000):
        let d = base + json_stringify_int(i % 10)
        total = total + len(d) % 7
    print(total, channel_recv_string(first + 19999), channel_recv_string(first + 19999) == "")
    return 0

#> 600000 k19999 true
