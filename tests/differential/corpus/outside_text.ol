# Folders beside this program: ot_dir
# Standard input: nu_mixed.txt
let ot_e = os_get_env("OT_MIXED")
print("ot env", len(ot_e), ot_e, json_stringify_str(os_get_env("OT_LATIN")))
let ot_names = fs_list_dir("ot_dir")
let ot_len = 0
let ot_bad = 0
let ot_open = 0
for ot_name in ot_names:
    ot_len = ot_len + len(ot_name)
    if str_contains(ot_name, "�"):
        ot_bad = ot_bad + 1
    if fs_file_exists("ot_dir/" + ot_name):
        ot_open = ot_open + 1
print("ot list", len(ot_names), ot_len, ot_bad, ot_open)
let ot_end = json_get_str("{\"a\": \"\\u0000\"}", "a")
let ot_c = io_read_char()
let ot_all = ""
while ot_c != ot_end:
    ot_all = ot_all + ot_c + "|"
    ot_c = io_read_char()
print("ot chars", len(ot_all), ot_all)
