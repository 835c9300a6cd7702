# A failure inside a function of an included file ends the run with status 1
# on every engine (the interpreter also names the file and its position there).
# exit: 1
#> 1
#! VM runtime error: Modulo by zero

include "lib/shares.ol"

print(leftover(7, 3))
print(leftover(7, 0))
print("not reached")
