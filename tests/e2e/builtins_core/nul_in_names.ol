# A text holding a NUL byte (here from JSON) names nothing: each built-in that
# hands a name to the system (a path, a command line, an environment
# variable's name or value) fails as it fails for a missing file
# and touches nothing. A C library reading up to the NUL would take
# "victim\0.bak" for "victim", overwrite it, move it away and remove it.
# absent: copy
# absent: elsewhere
# absent: ran.txt
# absent: dir/x
# file: dir/f
#= 1
# file: victim
#= precious
#> 1
#> false false
#> true false false -1 false false
#> false false false false
#> false 0 false false
#> precious
#>  false false false [f]
#> false false true
#> true true v
#> -1 false

let z = json_get_str("{\"a\": \"\\u0000\"}", "a")
print(len(z))
fs_write_to_string("victim", "precious\n")
fs_create_dir("dir")
fs_write_to_string("dir/f", "1\n")
let p = "victim" + z + ".bak"
let d = "dir" + z

# Files: writing, reading and asking.
print(fs_write_to_string(p, "overwritten"), fs_append_to_string(p, "more"))
print(fs_read_to_string(p) == "", fs_file_exists(p), os_file_exists(p), fs_file_size(p), fs_is_file(p), fs_is_dir(d))
# Copying and moving, from and to such a path.
print(fs_copy_file(p, "copy"), fs_copy_file("dir/f", p), fs_move_file(p, "elsewhere"), fs_move_file("dir/f", p))
# Folders and removal.
print(fs_create_dir(d + "/x"), len(fs_list_dir(d)), fs_remove_file(p), os_remove_file(p))
print(fs_read_to_string("victim"), fs_file_exists("copy"), fs_file_exists("elsewhere"), fs_is_dir("dir/x"), fs_list_dir("dir"))

# The environment: a name or value holding a NUL sets nothing, a name holding
# one reads nothing.
print(os_set_env("OL_NUL" + z + "X", "v"), os_set_env("OL_NUL", "a" + z + "b"), os_get_env("OL_NUL") == "")
print(os_set_env("OL_SET", "v"), os_get_env("OL_SET" + z + "junk") == "", os_get_env("OL_SET"))

# A command line holding a NUL runs nothing.
print(os_exec("echo ran > ran.txt" + z + "; exit 3"), fs_file_exists("ran.txt"))

