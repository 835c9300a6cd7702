# Reads a JSON document from a file and then items 0 to N-1 of its list
# "items" field by field (three queries an item), as a program reads a
# large file. The last two words: FILE N.
fn main() -> Int:
    let args = os_get_args()
    let doc = fs_read_to_string(args[len(args) - 2])
    let n = json_get_int(args[len(args) - 1], "")
    let ids = 0
    let chars = 0
    let ok = 0
    for i in range(n):
        let at = "items[" + json_stringify_int(i) + "]"
        ids = ids + json_get_int(doc, at + ".id")
        chars = chars + len(json_get_str(doc, at + ".name"))
        if json_get_bool(doc, at + ".ok"):
            ok = ok + 1
    print(ids, chars, ok)
    return 0
