# Without S_m, a function m whose first parameter is the struct is the
# method, still before a field of its name.
#> 2 5

struct Queue:
    items: List[Int]
    count: Int

fn count(q: Queue) -> Int:
    return len(q.items)

fn main() -> Int:
    let q = Queue([4, 5], 5)
    print(q.count(), q.count)
    return 0
