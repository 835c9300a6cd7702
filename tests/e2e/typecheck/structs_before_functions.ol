# Every struct is registered before any function signature, and bodies are
# checked last: the duplicate field at the bottom is the error reported, not
# the clash with the built-in sqrt or the wrong return type above it.
# command: check {file}
# exit: 1
#! Type error at 16:5: Duplicate field 'x' in struct 'Vec'

fn length(v: Vec) -> Int:
    return "not an int"

fn sqrt(x: Float) -> Float:
    return x

struct Vec:
    x: Int
    x: Int
