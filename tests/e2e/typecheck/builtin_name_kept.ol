# Names near the built-ins' stay free: other cases and affixes, Any as a
# struct, an extern of a built-in's name, and a struct of a name reached only
# through an extern.
#> 3
#> 1 2
#> [7, 2]
#> 4

struct Any:
    x: Int

struct abs:
    v: Int

extern fn print(x: Int)

fn Print(a: Any):
    print(a.x)

fn push_all(xs: List[Int], v: Int):
    xs[0] = v

Print(Any(3))
print(1, 2)
let xs = [1, 2]
push_all(xs, 7)
print(xs)
let a = abs(4)
print(a.v)
