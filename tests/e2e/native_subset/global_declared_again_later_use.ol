# A global declared again with another type, used by functions that run only
# once its last declaration has: `main`, which runs after every top-level
# statement, and a function called after that declaration. Both see the
# value and type of that declaration, natively too; the top-level code
# before it sees the first.
#> 5
#> s!
#> s!?
#> s!?

let x = 5
print(x)
let x = "s"

fn shout():
    x = x + "!"
    print(x)

shout()

fn main():
    x = x + "?"
    print(x)
    show_again()

fn show_again():
    print(x)
