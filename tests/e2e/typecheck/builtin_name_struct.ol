# A struct named like a built-in function would never be constructed: the
# call runs the built-in.
# exit: 1
#! Type error at 6:1: Cannot declare struct 'sqrt': the name belongs to a built-in function; choose another name

struct sqrt:
    x: Float

let s = sqrt(2.0)
print(s.x)
