# A call by a name an extern declares runs the extern on the virtual machine
# and natively, so a variable holding a function under that name would be
# called on the interpreter alone: it is refused where it is declared.
# exit: 1
#! Type error at 13:5: Cannot declare variable 'abs' holding a function: a call by that name calls the extern function; choose another name

extern fn abs(x: Int) -> Int

fn twice(x: Int) -> Int:
    return x * 2

fn main():
    let abs = twice
    print(abs(-4))
