fn check()
    assert(true)
