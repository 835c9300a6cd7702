# A call by a built-in's name runs the built-in on every engine, so a
# variable holding a function under such a name could never be called by it:
# it is refused where it is declared.
# exit: 1
#! Type error at 10:1: Cannot declare variable 'sqrt' holding a function: a call by that name calls the built-in function; choose another name

fn shout(s: String) -> String:
    return s + "!"

let sqrt = shout
print(sqrt("ab"))
