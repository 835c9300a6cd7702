# A program that ends through os_exit still learns that its output was lost.
# stdout to: /dev/full
# command: run {file}
# exit: 1
#! Error: cannot write to standard output: No space left on device

fn main() -> Int:
    print("lost")
    os_exit(0)
    return 0
