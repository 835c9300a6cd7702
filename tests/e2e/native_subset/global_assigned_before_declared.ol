# A function that assigns a global runs, through another function called
# from a block, before the global's first declaration: the machine fails;
# natively the store would go to a C global and the program would go on.
#> start
#! VM runtime error: Cannot assign to undefined global variable 'label'
# exit: 1
#n! Native compile error: 17:1: the global 'label' is assigned by the function 'name_it' before it is declared, so this program cannot be compiled natively
# native exit: 1
# differs: forward-use
#i> start
#i! Undefined variable 'setup'
# interp exit: 1

print("start")
if true:
    setup()
let label = "none"
fn name_it():
    label = "named"
fn setup():
    name_it()
print(label)
