# This build has no native back end: run goes to the virtual machine, with
# or without -n, and "game" in the source changes nothing.
# command: run -n {file}
# command: run {file} --native
# command: run {file}
# exit: 5 5 5
#> a game on the machine
#> a game on the machine
#> a game on the machine

fn main() -> Int:
    print("a game on the machine")
    return 5
