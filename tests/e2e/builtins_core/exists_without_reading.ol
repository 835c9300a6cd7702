# Whether something is at a path is asked of the file system, never found
# by opening it: a pipe no one writes to is there (opening it to read would
# wait for a writer for ever), and so is a file no one may read (where the
# case runs as root, reading it is allowed anyway and says nothing more).
# platform: linux
#> fifo true true
#> locked true true
#> folder true
#> gone false false

fn main() -> Int:
    os_exec("mkfifo fifo")
    print("fifo", fs_file_exists("fifo"), os_file_exists("fifo"))
    fs_write_to_string("locked.txt", "secret")
    os_exec("chmod 000 locked.txt")
    print("locked", fs_file_exists("locked.txt"), os_file_exists("locked.txt"))
    fs_create_dir("shelf")
    print("folder", fs_file_exists("shelf"))
    print("gone", fs_file_exists("nothing.txt"), os_file_exists("fifo/nothing"))
    os_exec("chmod 600 locked.txt")
    return 0
