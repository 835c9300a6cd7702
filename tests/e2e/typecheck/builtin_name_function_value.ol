# A variable holding a function, named like a built-in: calls by the name
# still reach the built-in, as the compiled program makes them.
#> 1
#> mine 2
#n! Native compile error: 11:12: function values cannot be compiled natively
# native exit: 1

fn mine(x: Int):
    print("mine", x)

let show = mine
show(1)
let other = mine
other(2)
