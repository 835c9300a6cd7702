# A file without end is refused at the size ceiling instead of being read forever.
# command: check {file}
# exit: 1
#! Could not read file '/dev/zero': file is too large

include "/dev/zero"

fn main() -> Int:
    return 0
