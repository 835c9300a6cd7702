# With -n the program runs natively; its status 300 ends the command with the
# low byte, 44 (the native runtime prints 1.0 as "1.0").
# command: run -n {file}
# exit: 44
#> native 1.0
# engines: vm

fn main() -> Int:
    print("native", 1.0)
    return 300
# Linux only: the native route runs gcc
# platform: linux
