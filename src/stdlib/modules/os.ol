# Orlith Standard Operating System (OS) Library
include "std:fs"

let OS_NAME = os_name()
let OS_FAMILY = os_family()
let OS_ARCH = os_arch()
let PATH_SEP = path_sep()
let LINE_SEP = line_sep()

fn name() -> String:
    return OS_NAME

fn family() -> String:
    return OS_FAMILY

fn arch() -> String:
    return OS_ARCH

fn get_env(key: String) -> String:
    return os_get_env(key)

fn set_env(key: String, val: String) -> Bool:
    return os_set_env(key, val)

fn get_cwd() -> String:
    return os_get_cwd()

fn exec(cmd: String) -> Int:
    return os_exec(cmd)

fn get_pid() -> Int:
    return os_get_pid()

fn exit(code: Int):
    os_exit(code)

fn is_windows() -> Bool:
    return OS_FAMILY == "windows"

fn is_unix() -> Bool:
    return OS_FAMILY == "unix"

fn is_linux() -> Bool:
    return OS_NAME == "linux"

fn is_macos() -> Bool:
    return OS_NAME == "macos"

fn sleep_ms(ms: Int):
    os_sleep_ms(ms)

fn time_ms() -> Int:
    return os_time_ms()

fn get_args() -> [String]:
    return os_get_args()
