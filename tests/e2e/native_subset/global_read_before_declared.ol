# A function that reads a global runs before the global's first declaration:
# the machine fails there; natively the zero value would be read and the
# program would go on, so the native check refuses it.
#! VM runtime error: Undefined global variable 'base'
# exit: 1
#n! Native compile error: 13:1: the global 'base' is read by the function 'add' before it is declared, so this program cannot be compiled natively
# native exit: 1
# differs: forward-use
#i! Undefined variable 'add'
# interp exit: 1

let total = add(10)
let base = 100
fn add(k: Int) -> Int:
    return base + k
print(total, add(1))
