# With -n or --native before the file, run builds the program natively first
# and runs the executable it built beside the source; the executable's status
# is the command's. The C runtime prints the float 1.0 as "1.0" where the virtual
# machine prints "1".
# engines: vm native
# command: run -n {file}
# command: run --native {file}
# exit: 5 5
#> native on request 1.0
#> native on request 1.0

fn main() -> Int:
    print("native on request", 1.0)
    return 5
# Linux only: the native route runs gcc
# platform: linux
