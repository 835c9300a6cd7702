# A text appended to, ten bytes at a time, until it holds 180 MB.

fn main():
    let s = ""
    let i = 0
    while i < 18000000:
        s = s + "0123456789"
        i = i + 1
    print(len(s), s[179999999])
