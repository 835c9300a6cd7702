try:
    assert_ne(true, true)
catch e9:
    print("s", e9)
