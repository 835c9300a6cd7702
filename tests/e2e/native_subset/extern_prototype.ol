# An extern of a C library function must be declared as the C library
# declares it: C's abs takes and gives an int, so a Float abs would call it
# with another value than the program passed.
#> 0
#n! Native compile error: 8:1: 'extern fn abs(x: Float) -> Float' does not match the C library's 'int abs(int)', so this program cannot be compiled natively
# native exit: 1

extern fn abs(x: Float) -> Float

print(abs(-2.5))
