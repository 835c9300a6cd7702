# A for over a value of type Any walks a list or a text, which only the
# running loop knows; natively such a value is an Int or a Bool, and the
# native build refuses the loop. On the machine this one holds an Int and
# fails.
#! VM runtime error: 'for' loop expects Array or String, found 'Int'
# exit: 1
#n! Native compile error: 11:10: a 'for' over a value of type Any cannot be compiled natively
# native exit: 1

let counts = map_values({1: 5})
for c in counts[0]:
    print(c)
