# Float work in functions that take lists: row-major elements read and
# stored by keys computed from three variables, Floats from `to_float`,
# Float division, Int division by powers of two (rounding toward zero), a
# map keyed the same way. Natively, lists of Floats are refused.

fn fill(a: List[Float], b: List[Float], n: Int):
    for i in range(n):
        for j in range(n):
            a[i * n + j] = to_float((i + j) % 7) / 2.0
            b[i * n + j] = to_float(i - j) / 4.0

fn multiply(a: List[Float], b: List[Float], c: List[Float], n: Int):
    for i in range(n):
        for j in range(n):
            let sum = 0.0
            for k in range(n):
                sum = sum + a[i * n + k] * b[k * n + j]
            c[i * n + j] = sum

fn eval_a(i: Int, j: Int) -> Float:
    return 1.0 / to_float((i + j) * (i + j + 1) / 2 + i + 1)

fn times(v: List[Float], out: List[Float], n: Int):
    for i in range(n):
        let sum = 0.0
        for j in range(n):
            sum = sum + eval_a(i, j) * v[j]
        out[i] = sum

fn main():
    let n = 3
    let a = array_new(n * n, 0.0)
    let b = array_new(n * n, 0.0)
    let c = array_new(n * n, 0.0)
    fill(a, b, n)
    multiply(a, b, c, n)
    print(a)
    print(b)
    print(c)

    let v = array_new(4, 1.0)
    let out = array_new(4, 0.0)
    times(v, out, 4)
    print(out)

    let halves = ""
    for x in range(-5, 6, 2):
        halves = halves + json_stringify_int(x / 2) + " " + json_stringify_int(x * 3 / 4) + ", "
    print(halves)

    # Texts stored over texts, a map keyed by row and column.
    let names = ["a", "b", "c", "d"]
    let grid: Map[Int, String] = {}
    for i in range(2):
        for j in range(2):
            grid[i * 10 + j] = json_stringify_int(i) + "," + json_stringify_int(j)
            names[i * 2 + j] = grid[i * 10 + j] + names[i * 2 + j]
    print(names, grid[1 * 10 + 1])

#> [0, 0.5, 1, 0.5, 1, 1.5, 1, 1.5, 2]
#> [0, -0.25, -0.5, 0.25, 0, -0.25, 0.5, 0.25, 0]
#> [0.625, 0.25, -0.125, 1, 0.25, -0.5, 1.375, 0.25, -0.875]
#> [1.8928571428571428, 0.7416666666666667, 0.41025641025641024, 0.26406015037593983]
#> -2 -3, -1 -2, 0 0, 0 0, 1 2, 2 3, 
#> [0,0a, 0,1b, 1,0c, 1,1d] 1,1
#n! Native compile error: 6:12: in function 'fill': a list of Floats cannot be compiled natively
# native exit: 1
