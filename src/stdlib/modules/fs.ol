# Orlith Standard File System Library (std:fs)

fn read_file(path: String) -> String:
    return fs_read_to_string(path)

fn write_file(path: String, content: String) -> Bool:
    return fs_write_to_string(path, content)

fn append_file(path: String, content: String) -> Bool:
    return fs_append_to_string(path, content)

fn file_exists(path: String) -> Bool:
    return fs_file_exists(path)

fn remove_file(path: String) -> Bool:
    return fs_remove_file(path)

fn create_dir(path: String) -> Bool:
    return fs_create_dir(path)

fn list_dir(path: String) -> [String]:
    return fs_list_dir(path)

fn copy_file(src: String, dest: String) -> Bool:
    return fs_copy_file(src, dest)

fn move_file(src: String, dest: String) -> Bool:
    return fs_move_file(src, dest)

fn file_size(path: String) -> Int:
    return fs_file_size(path)

fn is_dir(path: String) -> Bool:
    return fs_is_dir(path)

fn is_file(path: String) -> Bool:
    return fs_is_file(path)
