# Struct field access and method calls: one million rounds of method calls
# that read and write the fields of small structs.

struct Vec2:
    x: Int
    y: Int

struct Counter:
    count: Int
    steps: Int

fn Vec2_dot(a: Vec2, b: Vec2) -> Int:
    return a.x * b.x + a.y * b.y

fn Vec2_shift(v: Vec2, dx: Int, dy: Int):
    v.x = v.x + dx
    v.y = v.y + dy

fn Counter_bump(c: Counter, by: Int):
    c.count = (c.count + by) % 1000003
    c.steps = c.steps + 1

fn main() -> Int:
    let p = Vec2(1, 2)
    let q = Vec2(3, 4)
    let c = Counter(0, 0)
    let i = 0
    while i < 1000000:
        c.bump(p.dot(q))
        p.shift(1, 1)
        i = i + 1
    print(c.count, c.steps, p.x, p.y)
    return 0
