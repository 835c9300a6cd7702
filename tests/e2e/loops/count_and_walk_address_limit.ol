# A counting loop makes no list and a text walk no list
# of characters: 10,000,000 rounds and a 2.2 MB text fit in 150 MiB of address
# space, where the lists alone would take more.
# address space: 150 MiB
#> 49999995000000
#> 2200000 200000 400000

include "std:string"

fn main():
    let s = 0
    for i in range(10000000):
        s = s + i
    print(s)
    let text = repeat_str("abécdéfgh", 200000)
    let a = 0
    let wide = 0
    for ch in text:
        if ch == "a":
            a = a + 1
        elif len(ch) > 1:
            wide = wide + 1
    print(len(text), a, wide)
