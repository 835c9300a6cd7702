# The words after the file are the program's, whatever they look like: "-n"
# and "--native" there neither ask for the native build nor are lost, and
# "--" and "--help" reach the program as they are. A file named like a flag
# follows "--". The virtual machine's program sees the whole command line, a
# native executable its own path and then these words: the program prints
# what follows its file, or its own path.
# command: run {file} -n 2 in.txt
# command: run {file} --native -- --help
# command: run -- {file} a -h
# command: run {file}
#> -n|2|in.txt
#> --native|--|--help
#> a|-h
#>
include "std:string"

# Where the program's own words start: after its file on the virtual
# machine, after the executable's path natively.
fn first_word(args: [String]) -> Int:
    let start = 1
    let i = 0
    while i < len(args):
        if str_ends_with(args[i], "program_words.ol"):
            start = i + 1
        i = i + 1
    return start

fn main():
    let args = os_get_args()
    let words = ""
    let i = first_word(args)
    while i < len(args):
        if words != "":
            words = words + "|"
        words = words + args[i]
        i = i + 1
    print(words)
