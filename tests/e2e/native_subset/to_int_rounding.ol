# to_int rounds half away from zero exactly as the machine does (the largest
# double below one half stays 0) and saturates beyond the Int range.
#> 0 0 3 -3 2 -2
#> 4503599627370497 -4503599627370497
#> 9223372036854775807 -9223372036854775808

print(to_int(0.49999999999999994), to_int(-0.49999999999999994), to_int(2.5), to_int(-2.5), to_int(2.4), to_int(-2.4))
print(to_int(4503599627370497.0), to_int(-4503599627370497.0))
print(to_int(100000000000000000000.0), to_int(-100000000000000000000.0))
