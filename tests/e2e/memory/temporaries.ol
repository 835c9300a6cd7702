# A text grown by `s = s + "x"` while each round also makes a longer copy,
# `let t = s + "."`, that lives until the next round: 60,000 rounds.
# Every round makes a text that the next round drops: natively
# the collector gives them back, and the growing text keeps its room.
# native address space: 400 MiB

fn main():
    let s = ""
    let i = 0
    let total = 0
    while i < 60000:
        s = s + "x"
        let t = s + "."
        total = total + len(t)
        i = i + 1
    print(total)

#> 1800090000
