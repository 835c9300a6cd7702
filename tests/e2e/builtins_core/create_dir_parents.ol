# fs_create_dir makes every missing folder above the one it names and is
# true when a folder is there afterwards, made now or before; a file at the
# path or on the way to it makes it false and changes nothing. Removing a
# file never removes a folder, even an empty one.
#> true true true true
#> true true true
#> true true
#> false false false true
#> true true
#> false false true
#> false kept x
# listing: a = b e file
# listing: a/b/c = d.txt

fn main() -> Int:
    print(fs_create_dir("a/b/c"), fs_is_dir("a"), fs_is_dir("a/b"), fs_is_dir("a/b/c"))
    print(fs_create_dir("a/b/c"), fs_create_dir("a"), fs_create_dir("a/b/c/"))
    print(fs_write_to_string("a/b/c/d.txt", "kept"), fs_write_to_string("a/file", "x"))
    print(fs_create_dir("a/file"), fs_create_dir("a/file/x"), fs_create_dir("a/file/x/y"), fs_is_file("a/file"))
    print(fs_create_dir("a/b/../e/f"), fs_is_dir("a/e/f"))
    print(fs_remove_file("a/e/f"), os_remove_file("a/e/f"), fs_is_dir("a/e/f"))
    print(fs_create_dir(""), fs_read_to_string("a/b/c/d.txt"), fs_read_to_string("a/file"))
    return 0
