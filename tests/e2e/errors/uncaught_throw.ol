# A thrown value that nothing catches: its text is the message.
# exit: 1
#! VM runtime error: bad input: 42

fn main() -> Int:
    throw "bad input: 42"
    return 0
