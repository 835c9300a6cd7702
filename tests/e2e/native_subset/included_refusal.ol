# A refusal inside an included file names that file.
#> [1, 1]
#n! Native compile error: {dir}/lib/shapes.ol:2:5: in function 'grow': 'push' is not available in native code; make the list at its full length with array_new(count, value) and store each element with xs[i] = value
# native exit: 1

include "lib/shapes.ol"

let xs = [1]
grow(xs)
print(xs)
