# File built-ins on the virtual machine: a small journal kept in a folder of
# its own, with copies, moves and listings, then the failures. Operating-
# system errors give each built-in's failure value; only a wrong argument
# type fails the call (a value of type Any comes out of map_get).
#n! Native compile error: 71:21: in function 'main': a Bool where Any (an Int in native code) is declared cannot be compiled natively
# native exit: 1

fn check(label: String, ok: Bool):
    if ok:
        print(label + ": ok")
    else:
        print(label + ": FAILED")

fn has_name(names: [String], name: String) -> Bool:
    for n in names:
        if n == name:
            return true
    return false

fn main() -> Int:
    # Folders: missing parents are made; an existing folder is fine.
    print(fs_create_dir("journal/2024/may"), fs_create_dir("journal/2024/may"), fs_is_dir("journal/2024"))

    # Writing, appending, reading back.
    let entry = "journal/2024/may/01.txt"
    print(fs_read_to_string(entry) == "", fs_file_exists(entry), fs_file_size(entry))
    print(fs_write_to_string(entry, "Rain all day.\n"), fs_append_to_string(entry, "Fixed the bike.\n"))
    print(fs_read_to_string(entry))
    print(fs_file_size(entry), fs_is_file(entry), fs_is_dir(entry), fs_file_exists(entry))
    print(fs_append_to_string("journal/2024/may/02.txt", "Übung: 5 km\n"), fs_file_size("journal/2024/may/02.txt"))
    print(fs_write_to_string(entry, "Sun.\n"), fs_read_to_string(entry) == "Sun.\n")
    print(fs_write_to_string("journal/missing/folder.txt", "x"), fs_append_to_string("journal/missing/folder.txt", "x"))
    print(fs_write_to_string("journal/empty.txt", ""), fs_file_size("journal/empty.txt"), fs_is_file("journal/empty.txt"))

    # Reading what is not a UTF-8 file: each stray byte reads as U+FFFD.
    print("[" + fs_read_to_string("fixtures/invalid_utf8.txt") + "]", fs_file_size("fixtures/invalid_utf8.txt"))
    print("[" + fs_read_to_string("journal") + "]", fs_read_to_string("fixtures/plain.txt") == "plain fixture\n")

    # Folders are not files: they exist, but are not removed or read as files.
    print(fs_file_exists("journal/2024"), fs_is_file("journal/2024"), fs_remove_file("journal/2024"), fs_is_dir("journal/2024"))
    print(fs_create_dir(entry), fs_create_dir(""))

    # Copies replace their target; a file copied onto itself stays whole.
    print(fs_copy_file(entry, "journal/backup.txt"), fs_read_to_string("journal/backup.txt") == "Sun.\n")
    print(fs_copy_file("journal/2024/may/02.txt", "journal/backup.txt"), fs_file_size("journal/backup.txt"))
    print(fs_copy_file(entry, entry), fs_copy_file(entry, "journal/2024/may/../may/01.txt"), fs_read_to_string(entry) == "Sun.\n")
    print(fs_copy_file("journal/none.txt", "journal/none-copy.txt"), fs_file_exists("journal/none-copy.txt"))
    print(fs_copy_file("journal/2024", "journal/folder-copy"), fs_copy_file(entry, "journal/missing/x.txt"))

    # Moves rename files and folders and replace an existing target file.
    print(fs_move_file("journal/backup.txt", "journal/old.txt"), fs_file_exists("journal/backup.txt"), fs_file_size("journal/old.txt"))
    print(fs_write_to_string("journal/target.txt", "to be replaced"), fs_move_file("journal/old.txt", "journal/target.txt"))
    print(fs_read_to_string("journal/target.txt"))
    print(fs_move_file("journal/2024/may", "journal/2024/june"), fs_is_dir("journal/2024/june"), fs_is_dir("journal/2024/may"))
    print(fs_move_file("journal/none.txt", "journal/other.txt"))

    # Listings give names, not paths, without "." and "..".
    let names = fs_list_dir("journal")
    print(len(names), has_name(names, "2024"), has_name(names, "target.txt"), has_name(names, "empty.txt"))
    print(fs_list_dir("journal/2024"), len(fs_list_dir("journal/2024/june")))
    print(fs_create_dir("journal/blank"), fs_list_dir("journal/blank"), fs_list_dir("journal/none"), fs_list_dir(entry))

    # Removing files; the lenient spellings behave the same.
    print(fs_remove_file("journal/empty.txt"), fs_remove_file("journal/empty.txt"), fs_file_exists("journal/empty.txt"))
    print(os_file_exists("journal/target.txt"), os_remove_file("journal/target.txt"), os_file_exists("journal/target.txt"))
    print(os_remove_file("journal/blank"), os_file_exists("journal/blank"), fs_file_size("journal/blank") >= 0)

    # Wrong argument types fail with the built-in's own message.
    let wrong = {}
    wrong["int"] = 5
    wrong["bool"] = true
    wrong["list"] = ["a"]
    try:
        fs_read_to_string(map_get(wrong, "int"))
    catch e:
        print(e)
    try:
        fs_write_to_string(map_get(wrong, "bool"), map_get(wrong, "int"))
    catch e:
        print(e)
    try:
        fs_write_to_string("journal/never.txt", map_get(wrong, "int"))
    catch e:
        print(e)
    try:
        fs_append_to_string(map_get(wrong, "list"), "x")
    catch e:
        print(e)
    try:
        fs_append_to_string("journal/never.txt", map_get(wrong, "bool"))
    catch e:
        print(e)
    try:
        fs_file_exists(map_get(wrong, "bool"))
    catch e:
        print(e)
    try:
        fs_remove_file(map_get(wrong, "list"))
    catch e:
        print(e)
    try:
        fs_create_dir(map_get(wrong, "missing"))
    catch e:
        print(e)
    try:
        fs_list_dir(map_get(wrong, "int"))
    catch e:
        print(e)
    check("no file written by a failed call", not fs_file_exists("journal/never.txt"))
    return 0

#> true true true
#> true false -1
#> true true
#> Rain all day.
#> Fixed the bike.
#>
#> 30 true false true
#> true 13
#> true true
#> false false
#> true 0 true
#> [ok �� bytes
#> ] 12
#> [] true
#> true false false true
#> false false
#> true true
#> true 13
#> false false true
#> false false
#> false false
#> true false 13
#> true true
#> Übung: 5 km
#>
#> true true false
#> false
#> 3 true true true
#> [june] 2
#> true [] [] []
#> true false false
#> true true false
#> false true true
#> 'fs_read_to_string' path must be String, got 'Int'
#> 'fs_write_to_string' path must be String, got 'Bool'
#> 'fs_write_to_string' content must be String, got 'Int'
#> 'fs_append_to_string' path must be String, got 'Array'
#> 'fs_append_to_string' content must be String, got 'Bool'
#> 'fs_file_exists' path must be String, got 'Bool'
#> 'fs_remove_file' path must be String, got 'Array'
#> 'fs_create_dir' path must be String, got 'Null'
#> 'fs_list_dir' path must be String, got 'Int'
#> no file written by a failed call: ok
# file: journal/2024/june/01.txt
#= Sun.
# file: journal/2024/june/02.txt
#= Übung: 5 km
# absent: journal/empty.txt
# absent: journal/target.txt
# absent: journal/2024/may
# listing: journal = 2024 blank
# platform: linux
