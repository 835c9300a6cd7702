# The C runtime has no push: the native build says so at the call instead of
# leaving it to the C compiler.
#> 3
#n! Native compile error: 10:5: in function 'main': 'push' is not available in native code; make the list at its full length with array_new(count, value) and store each element with xs[i] = value
# native exit: 1
# absent: push_unavailable.c

fn main() -> Int:
    let xs = [1, 2]
    push(xs, 3)
    print(len(xs))
    return 0
