# Top-level code that uses a function declared further down runs on the
# virtual machine, which defines every function first; the interpreter takes
# the items in order, so the name is not bound yet.
#> 5
# differs: forward-use
#i! Undefined variable 'later'
# interp exit: 1

print(later(2))

fn later(n: Int) -> Int:
    return n + 3
