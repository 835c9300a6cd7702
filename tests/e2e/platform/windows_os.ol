# platform: windows
# Operating-system built-ins on Windows: the platform texts, paths spelt
# with backslashes, the environment shared with child commands and os_exec
# running "cmd /C" with our standard streams.
include "std:string"

fn main() -> Int:
    print(os_name(), os_family(), path_sep(), line_sep() == "\r\n", len(line_sep()), os_arch())
    print(os_get_cwd())
    print(os_set_env("ORLITH_GREETING", "grüß dich"), os_get_env("ORLITH_GREETING"))
    print(os_exec("if \"%ORLITH_GREETING%\"==\"grüß dich\" (exit 0) else (exit 5)"))
    print("before the child")
    print(os_exec("echo from the child"))
    print(os_exec("exit 3"), os_exec("exit /b 300"))
    print(os_exec("echo a b \"c d\""))
    return 0

#> windows windows \ true 2 x86_64
#> {dir}
#> true grüß dich
#> 0
#> before the child
#> from the child
#> 0
#> 3 300
#> a b "c d"
#> 0
