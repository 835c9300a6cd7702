# An extern stands in C under its own name, and the runtime and the code
# native code makes name their own functions and values "ol_...": an extern
# so named is refused natively, called or not, where it would meet one of
# them in the C compiler.
#> 1
#n! Native compile error: 9:1: the extern function 'ol_str_drop' cannot be compiled natively; the generated C keeps the names that start with 'ol_' for its own
# native exit: 1

extern fn ol_str_drop(x: Int) -> Int

print(1)
