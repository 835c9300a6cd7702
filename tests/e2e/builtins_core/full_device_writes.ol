# A write that fails is reported as one, also when the failure shows only as
# the bytes go out (the full device /dev/full takes every open, refuses every
# byte): the built-ins and std:fs give false, never success for lost data,
# for a short text kept in a buffer until the close and for a long one.
# platform: linux
include "std:fs"

fn main():
    let long = "0123456789"
    for i in range(10):
        long = long + long
    print(fs_write_to_string("src.bin", long), fs_file_size("src.bin"))
    print(fs_write_to_string("/dev/full", "abc"), fs_append_to_string("/dev/full", "abc"), fs_copy_file("src.bin", "/dev/full"))
    print(fs_write_to_string("/dev/full", long), fs_append_to_string("/dev/full", long))
    print(write_file("/dev/full", "abc"), append_file("/dev/full", "abc"), copy_file("src.bin", "/dev/full"))
    print(fs_write_to_string("copy.bin", "x"), fs_copy_file("src.bin", "copy.bin"), fs_file_size("copy.bin"))
    # A copy replaces a file's contents, never a device's or a folder's.
    print(fs_write_to_string("empty.bin", ""), fs_copy_file("empty.bin", "/dev/full"), fs_copy_file("src.bin", "/dev/null"))
    print(fs_create_dir("folder"), fs_copy_file("src.bin", "folder"))

#> true 10240
#> false false false
#> false false
#> false false false
#> true true 10240
#> true false false
#> true false
