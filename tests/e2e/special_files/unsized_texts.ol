# Files whose size the system does not give are read to their end on every
# engine: standard input through a pipe, and a /proc file that reports 0
# bytes, read, copied and read through std:fs; the size asked is the
# metadata's.
# platform: linux
#< hello
#< second line
#> 18 hello|second line|
#> true true
#> true true 0
include "std:fs"

fn main() -> Int:
    let s = fs_read_to_string("/dev/stdin")
    print(len(s), str_replace(s, "\n", "|"))
    print(str_contains(fs_read_to_string("/proc/self/status"), "Name:"), str_contains(read_file("/proc/self/status"), "Name:"))
    let copied = fs_copy_file("/proc/self/status", "status.txt")
    print(copied, str_contains(fs_read_to_string("status.txt"), "Name:"), fs_file_size("/proc/self/status"))
    return 0
