# The checking built-ins fail on a missing argument with their own message.
# The extern declarations below drop arguments from their signatures so that
# a checked program can make such calls; every failure is catchable.
#n! Native compile error: 7:1: the extern function 'fs_read_to_string' is named like a built-in, so this program cannot be compiled natively
# native exit: 1

extern fn fs_read_to_string() -> String
extern fn fs_write_to_string(path: String) -> Bool
extern fn fs_append_to_string() -> Bool
extern fn fs_file_exists() -> Bool
extern fn fs_remove_file() -> Bool
extern fn fs_create_dir() -> Bool
extern fn fs_list_dir() -> [String]
extern fn os_sleep_ms() -> Unit
extern fn map_has(map: Int) -> Bool
extern fn map_get() -> Int
extern fn map_remove(map: String) -> Int
extern fn map_keys() -> [Int]
extern fn map_values() -> [Int]

fn main() -> Int:
    try:
        fs_read_to_string()
    catch e:
        print(e)
    try:
        fs_write_to_string("never.txt")
    catch e:
        print(e)
    try:
        fs_append_to_string()
    catch e:
        print(e)
    try:
        fs_file_exists()
    catch e:
        print(e)
    try:
        fs_remove_file()
    catch e:
        print(e)
    try:
        fs_create_dir()
    catch e:
        print(e)
    try:
        fs_list_dir()
    catch e:
        print(e)
    try:
        os_sleep_ms()
    catch e:
        print(e)
    try:
        map_has(1)
    catch e:
        print(e)
    try:
        map_get()
    catch e:
        print(e)
    try:
        map_remove("m")
    catch e:
        print(e)
    try:
        map_keys()
    catch e:
        print(e)
    try:
        map_values()
    catch e:
        print(e)
    return 0

#> 'fs_read_to_string' expects 1 argument (path)
#> 'fs_write_to_string' expects 2 arguments: (path, content)
#> 'fs_append_to_string' expects 2 arguments: (path, content)
#> 'fs_file_exists' expects 1 argument (path)
#> 'fs_remove_file' expects 1 argument (path)
#> 'fs_create_dir' expects 1 argument (path)
#> 'fs_list_dir' expects 1 argument (path)
#> 'os_sleep_ms' expects 1 argument (ms)
#> 'map_has' expects 2 arguments: (map, key)
#> 'map_get' expects 2 arguments: (map, key)
#> 'map_remove' expects 2 arguments: (map, key)
#> 'map_keys' expects 1 argument: (map)
#> 'map_values' expects 1 argument: (map)
# absent: never.txt
