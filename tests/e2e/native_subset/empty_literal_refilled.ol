# A variable first bound to an empty literal, with no type declared, has
# type List[Any]; natively its elements are Ints, so a list of texts put in
# it later is refused (built, it printed the texts' addresses).
#> [a, b] a
#n! Native compile error: 10:10: in function 'main': a value of type List[String] where List[Any] (Ints in native code) is declared cannot be compiled natively
# native exit: 1

fn main() -> Int:
    let xs = []
    xs = ["a", "b"]
    print(xs, xs[0])
    return 0
