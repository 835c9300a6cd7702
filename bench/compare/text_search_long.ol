# Searching a text for longer patterns: a 4.5 MB text of 100,000 lines
# searched 20 times for each of five patterns of 13 to 93 bytes (found at the
# end, or not at all), some starting with a letter found every few bytes.
include "std:string"

fn main() -> Int:
    let block = ""
    for i in range(1000):
        block = block + "line " + int_to_str(i) + " alpha beta gamma delta " + int_to_str(i % 97) + " epsilon zeta\n"
    let text = repeat_str(block, 100) + "the end\n"
    let long = repeat_str("alpha beta gamma delta ", 4) + "x"
    let total = 0
    for round in range(20):
        total = total + str_index_of(text, "zeta\nthe end") + str_index_of(text, "epsilon zeta!")
        if str_contains(text, "zeta\nline 999 alpha beta gamma delta 29 epsilon zeta\nthe end"):
            total = total + 1
        total = total + str_index_of(text, "alpha beta gamma delta 5 epsilon zeta\nline 0 ")
        if str_contains(text, long):
            total = total + 1000
    print(len(text), total)
    return 0
