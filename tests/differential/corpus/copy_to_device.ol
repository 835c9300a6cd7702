print("dc", fs_write_to_string("dc_src.txt", ""))
print("dc copy", fs_copy_file("dc_src.txt", "/dev/full"), fs_copy_file("dc_src.txt", "/dev/null"))
print("dc", fs_write_to_string("dc_src.txt", "abc"), fs_copy_file("dc_src.txt", "/dev/null"))
