# A helper whose last expression stops half way (included by a syntax case).
fn helper() -> Int:
    return 1 +
