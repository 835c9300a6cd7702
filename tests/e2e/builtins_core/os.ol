# Operating-system built-ins on the virtual machine (Linux): platform texts,
# the environment shared with child commands, running commands through the
# shell, the process and its command line.
include "std:string"

fn main() -> Int:
    print(os_name(), os_family(), path_sep(), line_sep() == "\n", len(line_sep()))
    # The architecture is the one the host reports.
    print(os_exec("test \"$(uname -m)\" = '" + os_arch() + "'"))

    # The current folder is the folder the run started in.
    print(os_get_cwd())
    print(fs_is_dir(os_get_cwd()), str_starts_with(os_get_cwd(), path_sep()))

    # The environment: unset variables read as empty; children see what we set.
    print("[" + os_get_env("ORLITH_E2E_SURELY_UNSET") + "]")
    print(os_set_env("ORLITH_GREETING", "grüß dich"), os_get_env("ORLITH_GREETING"))
    print(os_exec("test \"$ORLITH_GREETING\" = 'grüß dich'"))
    print(os_set_env("ORLITH_GREETING", ""), "[" + os_get_env("ORLITH_GREETING") + "]")
    # Names the system cannot hold change nothing.
    print(os_set_env("", "x"), os_set_env("A=B", "x"), os_get_env("A") == "B=x", "[" + os_get_env("") + "]")

    # os_exec runs "/bin/sh -c" with our standard streams and gives the status.
    print("before the child")
    print(os_exec("echo from the child"))
    print(os_exec("exit 3"), os_exec(""), os_exec("exit 300"))
    print(os_exec("no_such_command_for_orlith_tests 2>/dev/null"))
    print(os_exec("kill -9 $$"))
    print(os_exec("printf 'quote \" and $HOME-less text\\n' | tr -d '$'"))

    # The process: the shell's parent is this process.
    let pid = os_get_pid()
    print(pid > 0, os_exec("test $PPID -eq " + int_to_str(pid)))
    let args = os_get_args()
    print(len(args), args[1], args[2], str_ends_with(args[0], "orlith"))
    print(os_time_ms() > 1577836800000)

    # os_sleep_ms: negative counts as 0; a non-Int fails.
    print(os_sleep_ms(-5), os_sleep_ms(0), os_sleep_ms(5))
    let wrong = {}
    wrong["float"] = 1.0
    try:
        os_sleep_ms(map_get(wrong, "float"))
    catch e:
        print(e)
    return 0

#> linux unix / true 1
#> 0
#> {dir}
#> true true
#> []
#> true grüß dich
#> 0
#> true []
#> false false false []
#> before the child
#> from the child
#> 0
#> 3 0 44
#> 127
#> 137
#> quote " and HOME-less text
#> 0
#> true 0
#> 3 run os.ol true
#> true
#> () () ()
#> 'os_sleep_ms' ms must be Int, got 'Float'
# differs: program-path
#n! Native compile error: 39:11: in function 'main': the result of 'os_sleep_ms' is not available in native code
# native exit: 1
#i> linux unix / true 1
#i> 0
#i> {dir}
#i> true true
#i> []
#i> true grüß dich
#i> 0
#i> true []
#i> false false false []
#i> before the child
#i> from the child
#i> 0
#i> 3 0 44
#i> 127
#i> 137
#i> quote " and HOME-less text
#i> 0
#i> true 0
#i> 3 run os.ol false
#i> true
#i> () () ()
#i> 'os_sleep_ms' ms must be Int, got 'Float'
# platform: linux
