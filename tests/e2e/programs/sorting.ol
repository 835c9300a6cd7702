# Insertion sort and binary search on an array changed in place, and a
# tuple result; the array is shared, so the caller sees it sorted.
#n! Native compile error: 40:39: in function 'extremes': a tuple cannot be compiled natively
# native exit: 1
#> before [42, 7, 19, 3, 88, 23, 7, 61]
#> after [3, 7, 7, 19, 23, 42, 61, 88]
#> swaps 12
#> 23 at 4
#> 50 missing (-1)
#> min 3 max 88
#> status (true, 8)

fn insertion_sort(xs: List[Int], n: Int) -> Int:
    let swaps = 0
    let i = 1
    while i < n:
        let j = i
        while j > 0 and xs[j - 1] > xs[j]:
            let held = xs[j]
            xs[j] = xs[j - 1]
            xs[j - 1] = held
            swaps = swaps + 1
            j = j - 1
        i = i + 1
    return swaps

fn binary_search(xs: List[Int], n: Int, wanted: Int) -> Int:
    let low = 0
    let high = n - 1
    while low <= high:
        let mid = (low + high) / 2
        if xs[mid] == wanted:
            return mid
        elif xs[mid] < wanted:
            low = mid + 1
        else:
            high = mid - 1
    return -1

fn extremes(xs: List[Int], n: Int) -> Tuple[Int, Int]:
    return (xs[0], xs[n - 1])

fn is_sorted(xs: List[Int], n: Int) -> Bool:
    let i = 1
    while i < n:
        if xs[i - 1] > xs[i]:
            return false
        i = i + 1
    return true

fn main() -> Int:
    let data = [42, 7, 19, 3, 88, 23, 7, 61]
    let n = 8
    print("before", data)
    let swaps = insertion_sort(data, n)
    print("after", data)
    print("swaps", swaps)
    print(23, "at", binary_search(data, n, 23))
    let missing = binary_search(data, n, 50)
    print(50, "missing", "(" + ["-1"][0] + ")")
    assert_eq(missing, -1)
    let bounds = extremes(data, n)
    print("min", bounds.0, "max", bounds.1)
    print("status", (is_sorted(data, n), n))
    return 0
