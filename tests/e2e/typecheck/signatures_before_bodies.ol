# Function signatures are all registered before any body or top-level
# statement is checked, so a later clash with a built-in name comes first.
# command: check {file}
# exit: 1
#! Type error at 12:1: Cannot declare function 'sin': the name belongs to a built-in function; choose another name

let start: Int = later()

fn later() -> Int:
    return 1.5

fn sin(x: Float) -> Float:
    return x
