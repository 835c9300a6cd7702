# A game of life as the docs teach a grid: a flat List[Int] of W * H cells,
# W and H top-level lets, a step function of nested `for ... in range` loops
# that counts each cell's neighbours inside the grid with `if cells[idx] ==
# 1:`. 120 x 90 cells, 60 steps from a seeded random start; the live cells
# after every tenth step.

let W = 120

let H = 90

let STEPS = 60

fn step(cells: List[Int], next: List[Int]):
    for y in range(H):
        for x in range(W):
            let n = 0
            for dy in range(-1, 2):
                for dx in range(-1, 2):
                    let yy = y + dy
                    let xx = x + dx
                    if yy >= 0 and yy < H and xx >= 0 and xx < W:
                        let idx = yy * W + xx
                        if cells[idx] == 1:
                            n = n + 1
            let idx = y * W + x
            if cells[idx] == 1:
                n = n - 1
                if n == 2 or n == 3:
                    next[idx] = 1
                else:
                    next[idx] = 0
            elif n == 3:
                next[idx] = 1
            else:
                next[idx] = 0

fn alive(cells: List[Int]) -> Int:
    let count = 0
    for i in range(W * H):
        if cells[i] == 1:
            count = count + 1
    return count

fn main() -> Int:
    let cells = array_new(W * H, 0)
    let next = array_new(W * H, 0)
    let seed = 42
    for i in range(W * H):
        seed = (seed * 1103515245 + 12345) % 2147483648
        if (seed / 65536) % 3 == 0:
            cells[i] = 1
    for s in range(STEPS):
        step(cells, next)
        let spare = cells
        cells = next
        next = spare
        if (s + 1) % 10 == 0:
            print(s + 1, alive(cells))
    return 0
