# main returning -1 ends with status 255.
# exit: 255

fn main() -> Int:
    return -1
