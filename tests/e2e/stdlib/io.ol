# std:io on the virtual machine: prompts, whole lines, integers and single
# bytes from standard input.
# differs: native-runtime
#n> Name? Hello, Ada!
#n> Age?
#n> Next year: 37
#n> x y z
#n> 42 0
#n> [] 0 0
# native exit: 0
include "std:io"

fn main() -> Int:
    let name = read_line("Name? ")
    print("Hello, " + name + "!")
    let age = read_int("Age?")
    print("Next year:", age + 1)
    # read_char takes one byte at a time; get_line takes the rest of the line.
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
