# Without S_m, a function m whose first parameter is the struct is the
# method, still before a field of its name.
#> 2 5
#n! Native compile error: 16:11: 'count' is not available in native code
# native exit: 1

struct Queue:
    items: List[Int]
    count: Int

fn count(q: Queue) -> Int:
    return len(q.items)

fn main() -> Int:
    let q = Queue([4, 5], 5)
    print(q.count(), q.count)
    return 0
