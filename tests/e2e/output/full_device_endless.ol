# A program that prints without end to a full device stops at the first
# output that cannot be written, with status 1 and the reason, on every
# engine (natively too, where the C library's buffer hides the failure until
# it is flushed).
# stdout to: /dev/full
# exit: 1
#! Error: cannot write to standard output: No space left on device

fn main() -> Int:
    let i = 0
    while true:
        print("line", i)
        i = i + 1
    return 0
# platform: linux
