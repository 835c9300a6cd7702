# input and enter write their prompt without a line end and read one line;
# io_read_line reads without a prompt; at the end of input lines are empty.
#< Ada
#< second line
#< third
#> Name? Hello, Ada
#> [second line]
#> > [third]
#> [] 0

fn main() -> Int:
    let name = input("Name? ")
    print("Hello, " + name)
    let line = io_read_line()
    print("[" + line + "]")
    let other = enter("> ")
    print("[" + other + "]")
    let gone = io_read_line()
    print("[" + gone + "]", gone.len)
    return 0
