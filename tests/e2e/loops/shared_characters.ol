# Three million characters of a text walk kept in a list, in little
# memory: an ASCII character is a shared one-byte text, so the list holds
# references to 128 texts at most, not three million texts of its own.
# address space: 150 MiB
# The interpreter's list slots are twice the machine's, so its list of three
# million alone nears the limit; loops/count_and_walk_address_limit.ol
# checks its walks in little memory.
# engines: vm native

fn main():
    let text = ""
    let i = 0
    while i < 300000:
        text = text + "walk,text!"
        i = i + 1
    let chars = array_new(len(text), "")
    let k = 0
    for ch in text:
        chars[k] = ch
        k = k + 1
    let commas = 0
    for ch in chars:
        if ch == ",":
            commas = commas + 1
    print(len(chars), commas, chars[0] + chars[2999999])

#> 3000000 300000 w!
