# A thrown non-text value is shown by its display.
# exit: 1
# differs: native-wording
#n! Uncaught Exception: Error thrown
# native exit: 1
#! VM runtime error: [1, 2]

fn main() -> Int:
    throw [1, 2]
    return 0
