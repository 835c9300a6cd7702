# An extern that is no C library function is the program's own C: with
# --emit-c the user links it; a build that orlith links itself refuses it.
#> 0
#n! Native compile error: 9:7: the extern function 'scale_by_three' is not part of the C runtime, so orlith cannot link a program that calls it; use --emit-c (or --freestanding) and link the C with your own code
# native exit: 1

extern fn scale_by_three(x: Int) -> Int

print(scale_by_three(4))
