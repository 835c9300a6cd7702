# Struct field access and method calls: one million rounds of method calls
# that read and write the fields of small structs.


class Vec2:
    __slots__ = ("x", "y")

    def __init__(self, x, y):
        self.x = x
        self.y = y

    def dot(self, b):
        return self.x * b.x + self.y * b.y

    def shift(self, dx, dy):
        self.x = self.x + dx
        self.y = self.y + dy


class Counter:
    __slots__ = ("count", "steps")

    def __init__(self, count, steps):
        self.count = count
        self.steps = steps

    def bump(self, by):
        self.count = (self.count + by) % 1000003
        self.steps = self.steps + 1


def main():
    p = Vec2(1, 2)
    q = Vec2(3, 4)
    c = Counter(0, 0)
    i = 0
    while i < 1000000:
        c.bump(p.dot(q))
        p.shift(1, 1)
        i = i + 1
    print(c.count, c.steps, p.x, p.y)


main()
