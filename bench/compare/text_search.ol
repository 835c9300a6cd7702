# Searching a text for short patterns: a 4.5 MB text of 100,000 lines
# searched 40 times for each of five patterns of 1 to 8 bytes (found at the
# end, or not at all), then split into lines and one word replaced throughout.
include "std:string"

fn main() -> Int:
    let block = ""
    for i in range(1000):
        block = block + "line " + int_to_str(i) + " alpha beta gamma delta " + int_to_str(i % 97) + " epsilon zeta\n"
    let text = repeat_str(block, 100) + "the end\n"
    let total = 0
    for round in range(40):
        total = total + str_index_of(text, "the end") + str_index_of(text, "omega")
        if str_contains(text, "zeta\nthe") or str_contains(text, "!"):
            total = total + 1
        total = total + str_index_of(text, "delta 5 ")
    print(len(text), total, len(str_split(text, "\n")), len(str_replace(text, "gamma", "GAMMA-RAY")))
    return 0
