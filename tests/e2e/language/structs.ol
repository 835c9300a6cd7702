# Structs: construction, field read and write through shared references,
# methods named Struct_method and display.
#> Point { x: 1, y: 2 }
#> 1 2
#> moved Point { x: 11, y: 2 }
#> alias sees 11
#> 25
#> Line { from: Point { x: 0, y: 0 }, to: Point { x: 3, y: 4 } }
#> 7
# differs: display
#n! Native compile error: 33:5: in function 'Point_shift': 'p' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1
#i> Point(x: 1, y: 2)
#i> 1 2
#i> moved Point(x: 11, y: 2)
#i> alias sees 11
#i> 25
#i> Line(from: Point(x: 0, y: 0), to: Point(x: 3, y: 4))
#i> 7

struct Point:
    x: Int
    y: Int

struct Line:
    from: Point
    to: Point

fn Point_norm2(p: Point) -> Int:
    return p.x * p.x + p.y * p.y

fn Point_shift(p: Point, dx: Int):
    p.x = p.x + dx

fn manhattan(l: Line) -> Int:
    return (l.to.x - l.from.x) + (l.to.y - l.from.y)

fn main() -> Int:
    let p = Point(1, 2)
    print(p)
    print(p.x, p.y)
    let q = p
    p.shift(10)
    print("moved", p)
    print("alias sees", q.x)
    let r = Point(3, 4)
    print(r.norm2())
    let line = Line(Point(0, 0), r)
    print(line)
    print(line.manhattan())
    return 0
