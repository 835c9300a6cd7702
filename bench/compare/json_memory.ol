# Reads a JSON document from a file and, when the last word is "query",
# asks it for one field, so that the document is read and kept
# (bench/json_memory.py). The last two words: FILE query|none.
fn main() -> Int:
    let args = os_get_args()
    let doc = fs_read_to_string(args[len(args) - 2])
    if args[len(args) - 1] == "query":
        print(json_get_type(doc, ""))
    else:
        print(len(doc))
    return 0
