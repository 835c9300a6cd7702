# compare/escape_grid.ol with the body of `escape` written where it is called:
# the same work without the 240,000 calls (bench/call_cost.py).

fn main() -> Int:
    let width = 600
    let height = 400
    let total = 0
    for py in range(height):
        let cy = to_float(py) * 2.0 / to_float(height) - 1.0
        for px in range(width):
            let cx = to_float(px) * 3.0 / to_float(width) - 2.0
            let limit = 32
            let x = 0.0
            let y = 0.0
            let n = 0
            while n < limit:
                let x2 = x * x
                let y2 = y * y
                if x2 + y2 > 4.0:
                    break
                let xy = x * y
                x = x2 - y2 + cx
                y = xy + xy + cy
                n = n + 1
            total = total + n
    print(total)
    return 0
