# A copy that would lose data does not start and gives false: a file copied
# onto itself, by its own name or another spelling of it, stays whole (opening
# it for writing would empty it), and a folder is no source, so an existing
# destination keeps its text and no new one is made.
include "std:fs"

fn main():
    print(fs_write_to_string("notes.txt", "precious\n"), fs_write_to_string("kept.txt", "kept\n"))
    print(fs_copy_file("notes.txt", "notes.txt"), fs_copy_file("notes.txt", "./notes.txt"), copy_file("notes.txt", "notes.txt"))
    print(fs_copy_file(".", "kept.txt"), fs_copy_file(".", "new.txt"), fs_file_exists("new.txt"))
    print(fs_read_to_string("notes.txt") + fs_read_to_string("kept.txt"))
    print(fs_copy_file("notes.txt", "copy.txt"), fs_read_to_string("copy.txt") == "precious\n")

#> true true
#> false false false
#> false false false
#> precious
#> kept
#>
#> true true
