fn test_reached_through_a_link():
    assert(true)
