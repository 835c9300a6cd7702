# os_exec gives a command's exit status alike on every engine: its exit code
# (taken modulo 256 by the system), 128 + N for a command ended by signal N,
# 127 for a command the shell cannot find, -1 for a line holding a NUL
# (nothing runs).
# platform: linux

fn main() -> Int:
    print(os_exec("exit 5"), os_exec("exit 0"), os_exec("exit 255"), os_exec("exit 300"), os_exec(""))
    print(os_exec("kill -9 $$"), os_exec("kill -15 $$"))
    print(os_exec("no_such_command_for_orlith_tests 2>/dev/null"))
    let nul = json_get_str("{\"a\": \"\\u0000\"}", "a")
    print(os_exec("exit 4" + nul))
    let statuses = [os_exec("exit 7"), os_exec("kill -9 $$")]
    print(statuses, statuses[0] + statuses[1])
    return 0

#> 5 0 255 44 0
#> 137 143
#> 127
#> -1
#> [7, 137] 144
