# Text keys read from a file (its path the last word of the command line),
# one a line: the first half stored in a Map[String, Int], each looked up,
# the second half asked for, absent.

fn main() -> Int:
    let args = os_get_args()
    let lines = str_split(fs_read_to_string(args[len(args) - 1]), "\n")
    let n = (len(lines) - 1) / 2
    let m: Map[String, Int] = {}
    for i in range(n):
        m[lines[i]] = i
    let found = 0
    for i in range(n):
        if map_has(m, lines[i]) and m[lines[i]] == i:
            found = found + 1
    let absent = 0
    for i in range(n, 2 * n):
        if not map_has(m, lines[i]):
            absent = absent + 1
    print(len(m), found, absent)
    return 0
