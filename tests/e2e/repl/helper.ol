fn twice(n: Int) -> Int:
    return n * 2

let helper_loaded = twice(1)
