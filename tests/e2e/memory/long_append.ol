# One text appended to, ten bytes at a time, until it holds 50 MB.
# Natively the blocks a growing text leaves behind are given back as it
# grows, so the peak stays near the machine's.
# native address space: 400 MiB

fn main():
    let s = ""
    let i = 0
    while i < 5000000:
        s = s + "0123456789"
        i = i + 1
    print(len(s), s[49999999])

#> 50000000 9
