# More output than the comparison reads, of struct values the interpreter
# words its own way: the engines reach the limit at different places, and
# what both wrote whole must still agree.
include "std:string"

struct Pair:
    name: String
    n: Int

let padding = repeat_str("x", 200)
let i = 0
while i < 6000:
    print(i, Pair(padding, i))
    i = i + 1
