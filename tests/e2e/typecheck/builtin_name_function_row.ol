# A function under the name of a built-in with a row in the signature table
# is refused as one of the names with call rules is: the built-in has no
# place in the file to point at.
# exit: 1
#! Type error at 7:1: Cannot declare function 'sqrt': the name belongs to a built-in function; choose another name

fn sqrt(x: Float) -> Float:
    return x

print(sqrt(4.0))
