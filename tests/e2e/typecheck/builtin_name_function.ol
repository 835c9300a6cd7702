# Calls of the names with call rules of their own always run the built-in,
# so a function of such a name is refused at its declaration.
# exit: 1
#! Type error at 6:1: Cannot declare function 'show': the name belongs to a built-in function; choose another name

fn show(x: Int):
    print("mine", x)

show(1)
