# Beside this program: nu_mixed.txt, nu_latin1.txt
# Standard input: nu_lines.txt
let nu_t = fs_read_to_string("nu_mixed.txt")
print("nu", len(nu_t), nu_t)
let nu_n = 0
for ch in nu_t:
    if ch == "�":
        nu_n = nu_n + 1
print("nu walk", nu_n, fs_read_to_string("nu_latin1.txt"))
print("nu copy", fs_copy_file("nu_mixed.txt", "nu_copy.txt"), fs_file_size("nu_copy.txt"))
let nu_k = 0
while nu_k < 3:
    let nu_line = io_read_line()
    print("nu line", len(nu_line), nu_line)
    nu_k = nu_k + 1
