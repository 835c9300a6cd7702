include "std:os"

fn test_first():
    print("first ran")

fn test_exits_zero():
    print("before exit")
    os_exit(0)
    print("after exit")

fn test_exits_inside_try():
    try:
        exit(3)
    catch e:
        print("caught")

fn test_last_fails():
    assert_eq(1, 2)
