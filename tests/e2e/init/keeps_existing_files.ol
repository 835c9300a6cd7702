# An existing entry file and ".gitignore" stay as they were.
# command in existing: init --name kept
# command in existing: run
#> Initialized binary Orlith package 'kept' in '.'
#> my own program
# file: existing/.gitignore
#= my own ignore list
# file: existing/src/main.ol
#= # Fixture: the user's own entry file, which init must not replace.
#= fn main() -> Int:
#=     print("my own program")
#=     return 0
