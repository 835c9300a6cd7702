# Escape times of the Mandelbrot set over a grid, the shape of every plotting
# or simulation program: a function holding a Float `while` loop with `let`s
# in its body, called once per point of the grid. 600 x 400 points of
# [-2, 1] x [-1, 1], at most 32 rounds each; the sum of the escape times.

fn escape(cx: Float, cy: Float, limit: Int) -> Int:
    let x = 0.0
    let y = 0.0
    let n = 0
    while n < limit:
        let x2 = x * x
        let y2 = y * y
        if x2 + y2 > 4.0:
            return n
        let xy = x * y
        x = x2 - y2 + cx
        y = xy + xy + cy
        n = n + 1
    return n

fn main() -> Int:
    let width = 600
    let height = 400
    let total = 0
    for py in range(height):
        let cy = to_float(py) * 2.0 / to_float(height) - 1.0
        for px in range(width):
            let cx = to_float(px) * 3.0 / to_float(width) - 2.0
            total = total + escape(cx, cy, 32)
    print(total)
    return 0
