# A map or struct read before a later argument that reassigns its global
# keeps the value it read, on every engine; one that a later argument changes
# in place shows the change. Natively the first is held in a temporary, the
# second read where the call uses it. Through a field, an element, a method's
# receiver, print, nested calls and both operand orders.
#> 1 1 3 50
#> P { x: 1 } 0 P { x: 40 }
#> 1 40 2
#> 1 8 3 3
#> 1 true {1: 50}
#> 1 2 9 [9, 7, 7]
# differs: display
#i> 1 1 3 50
#i> P(x: 1) 0 P(x: 40)
#i> 1 40 2
#i> 1 8 3 3
#i> 1 true {1: 50}
#i> 1 2 9 [9, 7, 7]

struct P:
    x: Int

struct Q:
    v: Int

struct Holder:
    q: Q
    m: Map[Int, Int]

let m = {1: 1}
let p = P(1)
let h = Holder(Q(1), {1: 1})
let xs = [1, 2, 3]

fn reassign() -> Int:
    m = {1: 50}
    return 0

fn grow() -> Int:
    m[2] = 2
    m[3] = 3
    return 0

fn renew() -> Int:
    p = P(40)
    return 0

fn bump() -> Int:
    p.x = 40
    return 1

fn nested() -> Int:
    return renew() + 1

fn new_q() -> Int:
    h.q = Q(7)
    return 0

fn set_v() -> Int:
    h.q.v = 8
    return 0

fn new_m() -> Int:
    h.m = {5: 5}
    return 0

fn grow_h() -> Int:
    h.m[2] = 2
    h.m[3] = 3
    return 0

fn set_first() -> Int:
    xs[0] = 9
    return 0

fn new_xs() -> Int:
    xs = [7, 7, 7]
    return 0

fn first(a: Map[Int, Int], b: Int) -> Int:
    return a[1]

fn after(b: Int, a: Map[Int, Int]) -> Int:
    return a[1]

fn size(a: Map[Int, Int], b: Int) -> Int:
    return len(a)

fn px(a: P, b: Int) -> Int:
    return a.x

fn qv(a: Q, b: Int) -> Int:
    return a.v

fn P_plus(self: P, k: Int) -> Int:
    return self.x + k

fn one(a: Int, b: Int) -> Int:
    return a

fn first_of(a: List[Int], b: Int) -> Int:
    return a[0]

fn main():
    # A global map: reassigned, changed in place, read after the call.
    let a = first(m, reassign())
    m = {1: 1}
    let b = size(m, reassign())
    m = {1: 1}
    let c = size(m, grow())
    m = {1: 1}
    print(a, b, c, after(reassign(), m))
    # A global struct through print, a method's receiver and nested calls.
    p = P(1)
    print(p, renew(), p)
    p = P(1)
    let d = px(p, one(2, nested()))
    p = P(1)
    let e = px(p, bump())
    p = P(1)
    print(d, e, p.plus(nested()))
    # Fields of a global struct: reassigned, or changed inside.
    print(qv(h.q, new_q()), qv(h.q, set_v()), size(h.m, grow_h()), size(h.m, new_m()))
    # A map indexed with a call that reassigns it.
    m = {1: 1}
    let f = m[reassign() + 1]
    m = {1: 1}
    print(f, map_get(m, reassign() + 1) == 1, m)
    # Elements of a global list.
    print(one(xs[0], set_first()), one(xs[1], new_xs()), first_of(xs, set_first()), xs)
