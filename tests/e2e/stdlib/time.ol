# std:time on the virtual machine: wall clocks, the machine's ticks, and
# pauses that last at least as long as asked.
include "std:time"

fn main() -> Int:
    let ms = now_ms()
    let sec = now_sec()
    print(ms > 1577836800000, sec >= ms / 1000)
    let start = ticks_ms()
    sleep_ms(20)
    sleep(15)
    print(ticks_ms() - start >= 35)
    sleep(-1)
    try:
        sleep_ms(0)
        print("no pause, no failure")
    catch e:
        print(e)
    return 0

#> true true
#> true
#> no pause, no failure
