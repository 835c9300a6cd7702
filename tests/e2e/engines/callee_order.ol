# A callee expression with effects: the interpreter evaluates it before the
# arguments, the virtual machine after them.
#> argument
#> callee
#> 11
# differs: callee-first
#n! Native compile error: 25:22: in function 'main': function values cannot be compiled natively
# native exit: 1
#i> callee
#i> argument
#i> 11

fn add_ten(n: Int) -> Int:
    return n + 10

fn pick() -> Int:
    print("callee")
    return 0

fn argument() -> Int:
    print("argument")
    return 1

fn main() -> Int:
    let functions = [add_ten]
    print(functions[pick()](argument()))
    return 0
