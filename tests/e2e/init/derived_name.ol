# Without --name the folder's name is lower-cased, with blanks and "-" made
# "_"; the message names the folder as given. A second init fails.
# command in My Project-X: init
# command in My Project-X: init
# exit: 0 1
#> Initialized binary Orlith package 'my_project_x' in '.'
#! Init error: Cannot initialize project: 'orlith.toml' already exists in '.'
# file: My Project-X/src/main.ol
#= # Orlith Application: my_project_x
#=
#= fn main() -> Int:
#=     print("Hello from Orlith!")
#=     return 0
