# A program read from standard input (a pipe, whose size reads as 0) runs.
# command: run /dev/stdin
#< fn main() -> Int:
#<     print("from a pipe")
#<     return 3
# differs: native-input-once
#> from a pipe
# exit: 3
# platform: linux
