# std:io on every engine: prompts, whole lines, integers and single
# characters from standard input.
include "std:io"

fn main() -> Int:
    let name = read_line("Name? ")
    print("Hello, " + name + "!")
    let age = read_int("Age?")
    print("Next year:", age + 1)
    # read_char takes one character at a time; get_line takes the rest of the line.
    let first = read_char()
    let second = read_char()
    print(first, second, get_line())
    print(get_int() * 2, get_int())
    # At the end of input: empty lines, 0, and the character of code 0.
    print("[" + get_line() + "]", get_int(), len(read_char()))
    return 0

#< Ada
#< 36
#< xyz
#<   21  
#< twelve
#> Name? Hello, Ada!
#> Age?
#> Next year: 37
#> x y z
#> 42 0
#> [] 0 1
