# std:fs on the virtual machine: a settings file written, extended, copied,
# moved and cleaned up through the module's wrappers.
include "std:fs"

fn main() -> Int:
    print(create_dir("config/backup"), is_dir("config"), is_file("config"))
    print(write_file("config/app.ini", "[app]\n"), append_file("config/app.ini", "theme=dark\n"))
    print(read_file("config/app.ini"))
    print(file_exists("config/app.ini"), file_size("config/app.ini"), file_size("config/none.ini"))
    print(copy_file("config/app.ini", "config/backup/app.ini"), copy_file("config/app.ini", "config/app.ini"))
    print(file_size("config/app.ini"), move_file("config/backup/app.ini", "config/backup/app.old"))
    print(list_dir("config/backup"), len(list_dir("config")), list_dir("config/none"))
    print(remove_file("config/backup/app.old"), remove_file("config/backup"), read_file("config/none.ini") == "")
    return 0

#> true true false
#> true true
#> [app]
#> theme=dark
#>
#> true 17 -1
#> true false
#> 17 true
#> [app.old] 2 []
#> true false true
# file: config/app.ini
#= [app]
#= theme=dark
# listing: config/backup =
