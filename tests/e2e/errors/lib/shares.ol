# Included by included_function_failure.ol and included_failure_in_test.ol.
fn leftover(total: Int, parts: Int) -> Int:
    return total % parts
