extern fn abs(x: Float) -> Float

print(to_int(abs(-2.5)))
