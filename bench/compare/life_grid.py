# A game of life as the docs teach a grid: a flat list of W * H cells, W and
# H module-level names, a step function of nested `for ... in range` loops
# that counts each cell's neighbours inside the grid with `if cells[idx] ==
# 1:`. 120 x 90 cells, 60 steps from a seeded random start; the live cells
# after every tenth step.

W = 120
H = 90
STEPS = 60


def step(cells, next):
    for y in range(H):
        for x in range(W):
            n = 0
            for dy in range(-1, 2):
                for dx in range(-1, 2):
                    yy = y + dy
                    xx = x + dx
                    if yy >= 0 and yy < H and xx >= 0 and xx < W:
                        idx = yy * W + xx
                        if cells[idx] == 1:
                            n = n + 1
            idx = y * W + x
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


def alive(cells):
    count = 0
    for i in range(W * H):
        if cells[i] == 1:
            count = count + 1
    return count


def main():
    cells = [0] * (W * H)
    next = [0] * (W * H)
    seed = 42
    for i in range(W * H):
        seed = (seed * 1103515245 + 12345) % 2147483648
        if (seed // 65536) % 3 == 0:
            cells[i] = 1
    for s in range(STEPS):
        step(cells, next)
        cells, next = next, cells
        if (s + 1) % 10 == 0:
            print(s + 1, alive(cells))


main()
