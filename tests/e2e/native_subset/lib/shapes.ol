fn grow(xs: List[Int]):
    push(xs, 1)
