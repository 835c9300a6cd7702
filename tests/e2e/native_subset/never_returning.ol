# A path that ends in a call that never comes back (panic, os_exit, or a
# function of the program whose every path throws or does so) does not fall
# off the function's end: the results of such functions build natively and
# run as on the machine.
#> 10 2 4 12
#> caught Panic: bad k
#> caught negative
#> leaving
# exit: 3

fn pick(k: Int) -> Int:
    if k == 1:
        return 10
    panic("bad k")

fn fail(why: String) -> Int:
    throw why

fn give_up():
    fail("gave up")

fn checked(k: Int) -> Int:
    if k > 0:
        return k
    fail("negative")

fn leave(k: Int) -> Int:
    if k > 0:
        return k
    print("leaving")
    os_exit(3)

fn settled(k: Int) -> Int:
    while true:
        if k > 5:
            return k
        k = k + 1
    give_up()

fn main():
    print(pick(1), checked(2), leave(4), settled(12))
    try:
        print(pick(2))
    catch e:
        print("caught", e)
    try:
        print(checked(-1))
    catch e:
        print("caught", e)
    print(leave(0))
