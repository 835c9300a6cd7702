# The exit status is the low byte of main's Int: 300 ends with 44.
# exit: 44

fn main() -> Int:
    return 300
