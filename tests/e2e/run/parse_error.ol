# A parse error is printed with its position and ends the command with 1.
# exit: 1
#! In '{dir}/parse_error.ol': Parse error at 6:12: Expected ':' after if condition, found '<newline>'

fn main() -> Int:
    if true
        return 1
    return 0
# platform: linux
