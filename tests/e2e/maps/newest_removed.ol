# The newest pair removed again and again, as "add, test, take back" and
# "mark, recurse, unmark" do: every store and removal ends at once, however
# many pairs the map holds, and the others keep their order.
#> 20
#> 0 0 3000 0
#> 1 1 3000 0
#> 5 5 3000 30
#> 11 11 3000 165
#> 12 12 3000 198
#> 13 13 3000 234
#> 20 20 3000 570
#> 31 31 3000 1395
#> 44 44 3000 2838
#> 64 64 3000 6048
#> 100 100 3000 14850
#> 1000 1000 3000 1498500
#> {5: 50, 1: 10, 9: 90}
#> 720 0

fn main() -> Int:
    let m = {0: 0}
    for i in range(20):
        m[i] = i
    for i in range(100, 200):
        m[i] = i
        map_remove(m, i)
    print(len(m))

    # Maps of every size around the points where a map starts indexing and
    # where its index grows.
    let sizes = [0, 1, 5, 11, 12, 13, 20, 31, 44, 64, 100, 1000]
    for size in sizes:
        let t: Map[Int, Int] = {}
        for i in range(size):
            t[i * 3] = i
        let seen = 0
        for r in range(3000):
            let k = 100000 + r * 7
            t[k] = r
            if map_has(t, k) and not map_has(t, k + 1):
                seen = seen + 1
            map_remove(t, k)
        let sum = 0
        for k in map_keys(t):
            let key: Int = k
            sum = sum + key
        print(size, len(t), seen, sum)

    let small: Map[Int, Int] = {5: 50, 1: 10, 9: 90}
    for r in range(500):
        small[r + 10] = r
        map_remove(small, r + 10)
    print(small)

    # Orderings of 0..5 counted by backtracking with a map of the values in
    # use: each value is marked, the rest ordered, and the mark taken back.
    let n = 6
    let next = array_new(n + 1, 0)
    let chosen = array_new(n + 1, 0)
    let used: Map[Int, Bool] = {}
    let depth = 0
    let count = 0
    while depth >= 0:
        if depth == n:
            count = count + 1
            depth = depth - 1
            map_remove(used, chosen[depth])
        else:
            let v = next[depth]
            while v < n and map_has(used, v):
                v = v + 1
            if v < n:
                next[depth] = v + 1
                chosen[depth] = v
                used[v] = true
                depth = depth + 1
                next[depth] = 0
            else:
                depth = depth - 1
                if depth >= 0:
                    map_remove(used, chosen[depth])
    print(count, len(used))
    return 0
