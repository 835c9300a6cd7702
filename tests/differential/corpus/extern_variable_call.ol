# Every route refuses this program: a declaration takes a built-in's name.
extern fn abs(x: Int) -> Int
extern fn usleep(us: Int)

fn ev_mine(x: Int) -> Int:
    return x * 2

fn ev_wait(us: Int):
    print("ev mine", us)

fn ev_each():
    for abs in [ev_mine, ev_mine]:
        print(abs(-4))

let usleep = ev_wait
usleep(2)
ev_each()
