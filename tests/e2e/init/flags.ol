# Flag errors come where they stand; -h anywhere prints the usage, before
# or after a flag init does not know; nothing is created.
# command: init --name
# command: init --force -h
# command: init -h --force
# command: init x --name "a\"b"
# exit: 1 0 0 1
#! Error: --name requires a package name
#> Usage: orlith init [dir] [flags]
#>
#> Flags:
#>   --lib             Create a reusable library module (src/lib.ol)
#>   --bin             Create an executable application (src/main.ol) [default]
#>   --name <name>     Specify package name (defaults to folder name)
#> Usage: orlith init [dir] [flags]
#>
#> Flags:
#>   --lib             Create a reusable library module (src/lib.ol)
#>   --bin             Create an executable application (src/main.ol) [default]
#>   --name <name>     Specify package name (defaults to folder name)
#! Init error: Invalid package name: it contains a double quote
# absent: x
# absent: orlith.toml
