# std:os on the virtual machine (Linux): platform facts, the environment,
# commands, the process, and the file helpers it brings along from std:fs.
# differs: native-runtime
#n> linux unix / true true false true false
#n> true true
#n> true 42 0
#n> 5 true true
#n! Uncaught Exception: Index 1 out of bounds (len 1)
# native exit: 1
include "std:os"

fn main() -> Int:
    print(name(), family(), PATH_SEP, LINE_SEP == "\n", is_unix(), is_windows(), is_linux(), is_macos())
    print(arch() == os_arch(), len(OS_ARCH) > 0)
    print(set_env("ORLITH_STD_OS", "42"), get_env("ORLITH_STD_OS"), exec("test \"$ORLITH_STD_OS\" = 42"))
    print(exec("exit 5"), get_pid() == os_get_pid(), get_cwd() == os_get_cwd())
    let args = get_args()
    print(args[1], args[2])
    sleep_ms(5)
    print(time_ms() > 1577836800000)
    # std:os includes std:fs.
    print(write_file("os-note.txt", "noted\n"), read_file("os-note.txt"))
    print("exiting with 3")
    exit(3)
    print("not reached")
    return 0

# exit: 3
#> linux unix / true true false true false
#> true true
#> true 42 0
#> 5 true true
#> run os.ol
#> true
#> true noted
#>
#> exiting with 3
# file: os-note.txt
#= noted
# platform: linux
