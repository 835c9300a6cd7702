# Temporaries of 20 KB kept until the next round through a call: by a local
# given what a function returns (`last = same(d)`), in a struct a function
# builds (`holder = wrap(e, i)`), in a global a called function sets
# (`remember(g)`); and a chain with a call before a call operand. Natively
# each text is given back as the next takes its place; each round checks
# that the one kept from the round before is still whole.
# native address space: 400 MiB
# platform: linux
include "std:string"

struct Holder:
    text: String
    n: Int

let remembered = ""

fn same(s: String) -> String:
    return s

fn wrap(s: String, n: Int) -> Holder:
    return Holder(s, n)

fn remember(s: String):
    remembered = s

fn digits(n: Int) -> String:
    return json_stringify_int(n)

fn main() -> Int:
    let base = repeat_str("abcdefghij", 2000)
    let last = ""
    let holder = Holder("", 0)
    let broken = 0
    let total = 0
    for i in range(20000):
        let d = base + json_stringify_int(i)
        let e = base + "e" + json_stringify_int(i)
        let g = base + "g" + json_stringify_int(i)
        let c = base + "x=" + digits(i) + ", y=" + digits(i % 7)
        if i > 0:
            if last != base + json_stringify_int(i - 1):
                broken = broken + 1
            if holder.text != base + "e" + json_stringify_int(i - 1) or holder.n != i - 1:
                broken = broken + 1
            if remembered != base + "g" + json_stringify_int(i - 1):
                broken = broken + 1
        total = total + len(c) + len(str_substring(c, 19990, 20010))
        last = same(d)
        holder = wrap(e, i)
        remember(g)
    print(broken, total, len(last), len(holder.text), holder.n, len(remembered))
    print(str_substring(last, 19998, len(last)), str_substring(holder.text, 19998, len(holder.text)), str_substring(remembered, 19998, len(remembered)))
    return 0

#> 0 400628780 20005 20006 19999 20006
#> ij19999 ije19999 ijg19999
