# A built-in named as a value is a function like any other: stored, called
# through a variable or a list, and shadowed by a variable of its name.
#n! Native compile error: 13:19: in function 'halve': function values cannot be compiled natively
# native exit: 1
#> 1.5
#> 5.5
#> el
#> true
#> 2.5
#> 7

fn halve(n: Int) -> Float:
    let convert = to_float
    return convert(n) / 2.0

fn main() -> Int:
    let f = to_float
    print(f(3) / 2.0)
    let fs = [to_float, to_float]
    print(fs[1](5) + 0.5)
    let cut = str_substring
    print(cut("hello", 1, 3))
    let sep = line_sep
    print(len(sep()) > 0)
    print(halve(5))
    let to_float = 7
    print(to_float)
    return 0
