# Escape times of the Mandelbrot set over a grid, the shape of every plotting
# or simulation program: a function holding a Float while loop with locals in
# its body, called once per point of the grid. 600 x 400 points of
# [-2, 1] x [-1, 1], at most 32 rounds each; the sum of the escape times.


def escape(cx, cy, limit):
    x = 0.0
    y = 0.0
    n = 0
    while n < limit:
        x2 = x * x
        y2 = y * y
        if x2 + y2 > 4.0:
            return n
        xy = x * y
        x = x2 - y2 + cx
        y = xy + xy + cy
        n = n + 1
    return n


def main():
    width = 600
    height = 400
    total = 0
    for py in range(height):
        cy = float(py) * 2.0 / float(height) - 1.0
        for px in range(width):
            cx = float(px) * 3.0 / float(width) - 2.0
            total = total + escape(cx, cy, 32)
    print(total)


main()
