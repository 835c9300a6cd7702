# Orlith Standard Test & Assertion Library (std:test)

fn assert_true(condition: Bool, message: String):
    assert(condition, message)

fn assert_false(condition: Bool, message: String):
    assert(not condition, message)

fn assert_eq_int(actual: Int, expected: Int, message: String):
    assert_eq(actual, expected, message)

fn assert_eq_string(actual: String, expected: String, message: String):
    assert_eq(actual, expected, message)

fn assert_eq_bool(actual: Bool, expected: Bool, message: String):
    if actual != expected:
        panic("[ASSERTION FAILED] " + message)

fn assert_ne_int(actual: Int, expected: Int, message: String):
    assert_ne(actual, expected, message)

fn assert_ne_string(actual: String, expected: String, message: String):
    assert_ne(actual, expected, message)
