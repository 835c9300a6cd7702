# A global declared again with another type, used by a function called
# between the declarations: on the machine the name keeps one slot, so the
# function reads whatever the type in force; natively each type has a C
# global of its own, and functions use the last one.
#> 5
#> s
#n! Native compile error: 14:1: the global 'x' is declared again with another type (Int, then String) while the function 'show_x' uses it, so this program cannot be compiled natively
# native exit: 1

let x = 5
fn show_x():
    print(x)
show_x()
let x = "s"
show_x()
