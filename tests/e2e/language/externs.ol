# An extern declaration makes a call compile to the machine's built-in of
# that name; a name the machine does not know gives Int 0.
#n! Native compile error: 15:11: in function 'main': the extern function 'not_a_builtin' is not part of the C runtime, so orlith cannot link a program that calls it; use --emit-c (or --freestanding) and link the C with your own code
# native exit: 1
#> written by puts
#> 0
#> 0

extern fn puts(s: String) -> Int
extern fn not_a_builtin(x: Int) -> Int

fn main() -> Int:
    let r = puts("written by puts")
    print(r)
    print(not_a_builtin(5))
    return 0
