fn test_math_suffix():
    assert_eq(2 * 3, 6)
