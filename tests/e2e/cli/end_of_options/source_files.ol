# After "--" every word is a file, whatever it begins with: here files named
# "--help" and "-h" are checked, run, built, formatted and tested, and no
# usage is printed. "--check" after "--" is a path too.
# command: check -- --help
# command: run -- --help
# command: run -- -h
# command: build -- --help
# command: compile --emit-c -- --help
# command: fmt --check -- -h --help
# command: fmt -- -h
# command: fmt --check -- --check
# command: test -- --help
# exit: 0 0 0 0 0 1 0 1 0
# durations
#> Check passed: syntax and types valid for '--help'
#> the file named --help
#> the file named -h
#> Compiled '--help' -> '--help.olbc'
#> Generated C source: '--help.c'
#> Needs formatting: -h
#> Formatted: -h
#>
#> running 1 test from --help [vm]
#> test test_named_like_a_flag ... ok ({time})
#>
#> test result: ok. 1 passed; 0 failed; 0 ignored; finished in {time}
#! 1 file(s) require formatting. Run 'orlith fmt' to format them.
#! Error: Path '--check' not found
# file: -h
#= fn main():
#=     print("the file named -h")

fn main():
    print("not run")
