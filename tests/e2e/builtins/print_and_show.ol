# print and show join the display of every argument with one blank; no
# argument prints an empty line; a line feed inside a text stays in it.
#n! Native compile error: 16:36: in function 'main': printing a call that gives no value cannot be compiled natively
# native exit: 1
#> 1 a true 2.5 null ()
#>
#> [1, two] {k: (1,)}
#> 3 -0.5 [] same
#> line with
#> a line feed inside

fn nothing():
    return

fn main() -> Int:
    print(1, "a", true, 2.5, null, nothing())
    print()
    show(["1", "two"], {"k": (1,)})
    show(3.0, -0.5, [], "same")
    print("line with\na line feed inside")
    return 0
