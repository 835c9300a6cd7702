# io_read_int trims white space and reads a signed decimal Int; anything else
# (letters, a fraction, a value beyond the Int range, the end of input) is 0.
#<  7 
#< -12
#< +5
#< abc
#< 3.5
#< 9223372036854775807
#< 9223372036854775808
# differs: native-runtime
#n> 7 -12 5 0 3 9223372036854775807 9223372036854775807 0
# native exit: 0
#> 7 -12 5 0 0 9223372036854775807 0 0

fn main() -> Int:
    let a = io_read_int()
    let b = io_read_int()
    let c = io_read_int()
    let d = io_read_int()
    let e = io_read_int()
    let f = io_read_int()
    let g = io_read_int()
    let h = io_read_int()
    print(a, b, c, d, e, f, g, h)
    return 0
