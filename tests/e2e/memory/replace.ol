# str_replace on a 1 KB text, 1,000,000 rounds; each result is dropped.
# Each round's result is dropped and given back.
# native address space: 400 MiB

fn main():
    let base = ""
    let i = 0
    while i < 100:
        base = base + "abcdefghij"
        i = i + 1
    let total = 0
    i = 0
    while i < 1000000:
        let t = str_replace(base, "a", "b")
        total = total + len(t)
        i = i + 1
    print(total)

#> 1000000000
