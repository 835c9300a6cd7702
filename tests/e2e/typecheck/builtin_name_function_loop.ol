# A loop variable is a variable: holding a function under the name of a
# built-in with a call rule of its own, it is refused as a `let` is.
# exit: 1
#! Type error at 10:5: Cannot declare variable 'show' holding a function: a call by that name calls the built-in function; choose another name

fn mine(x: Int):
    print("mine", x)

fn each():
    for show in [mine, mine]:
        show(1)

each()
