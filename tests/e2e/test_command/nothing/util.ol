fn test_not_found():
    panic("not a test file")
