# A function that stands between two declarations of a global with different
# types is checked with the first type, though it runs, as `main` does, after
# the second: the machine fails where the checker saw an Int. Native code,
# whose functions use the last declaration's C global with its type, refuses
# the program rather than write C for a sum the checker never typed.
#! VM runtime error: Cannot add types 'String' and 'Int'
# exit: 1
# differs: wording
#i! Unsupported binary operator 'Add' between 'String' and 'Int'
# interp exit: 1
#n! Native compile error: 18:1: the global 'x' is declared again with another type (Int, then String) while the function 'main' uses it, so this program cannot be compiled natively
# native exit: 1

let x = 5
fn main():
    print(x + 1)

let x = "s"
