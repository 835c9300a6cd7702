# A top-level `let` that takes the name of one of the program's functions
# replaces the function for the rest of the run: a call after it fails on the
# machine. The native build refuses the `let` in words that name it, not the
# call it breaks.
#> 1
#> x
#! VM runtime error: Cannot call non-function of type 'String'
# exit: 1
#n! Native compile error: 19:1: the global 'f' takes the name of the function 'f', so this program cannot be compiled natively
# native exit: 1

fn f() -> Int:
    return 1

fn g() -> Int:
    return f()

print(g())
let f = "x"
print(f)
print(g())
