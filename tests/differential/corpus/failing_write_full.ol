fn fw_text(n: Int) -> String:
    let s = ""
    while len(s) < n:
        s = s + "full? "
    return s

print("fw write", fs_write_to_string("/dev/full", fw_text(3)), fs_write_to_string("/dev/full", fw_text(10000)))
print("fw append", fs_append_to_string("/dev/full", fw_text(3)), fs_append_to_string("/dev/full", fw_text(70000)))
let fw_src = fs_write_to_string("fw_src.txt", fw_text(100))
print("fw copy", fw_src, fs_copy_file("fw_src.txt", "/dev/full"))
