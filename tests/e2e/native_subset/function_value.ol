# Functions used as values have no C form: the build says so in those words.
#> 4
#n! Native compile error: 9:9: function values cannot be compiled natively
# native exit: 1

fn twice(x: Int) -> Int:
    return x * 2

let f = twice
print(f(2))
