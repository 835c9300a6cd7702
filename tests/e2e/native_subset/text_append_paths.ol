# The file and environment built-ins read a text up to its length, also
# when a longer text was appended after its bytes or when it was used by
# name before a longer text was made from it.
# file: out_a
#= one
# file: out_a.t
#= two
#> true true
#> true one
#>
#> two
#>
#> v1 v2

let base = "o" + "ut" + "_a"
let longer = base + ".t"
print(fs_write_to_string(base, "one\n"), fs_write_to_string(longer, "two\n"))
print(os_file_exists(base), fs_read_to_string(base))
print(fs_read_to_string(longer))
let k = "OL_" + "APPEND_" + "KEY"
os_set_env(k, "v1")
let k2 = k + "2"
os_set_env(k2, "v2")
print(os_get_env(k), os_get_env(k2))
