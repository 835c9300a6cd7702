# Output that cannot be written is an error, never a silent success: with
# standard output on a full device every command that prints fails with
# status 1 and says why.
# stdout to: /dev/full
# command: run {file}
# command: check {file}
# command: build {file}
# command: init project
# command: help
# command: version
# command: init --help
# exit: 1 1 1 1 1 1 1
#! Error: cannot write to standard output: No space left on device
#! Error: cannot write to standard output: No space left on device
#! Error: cannot write to standard output: No space left on device
#! Error: cannot write to standard output: No space left on device
#! Error: cannot write to standard output: No space left on device
#! Error: cannot write to standard output: No space left on device
#! Error: cannot write to standard output: No space left on device

fn main() -> Int:
    print("lost")
    return 0
