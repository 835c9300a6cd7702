# Clocks and pauses on the virtual machine. Only orderings and lower bounds
# are checked: a pause lasts at least as long as asked, clocks never go back.
#n! Native compile error: 26:11: in function 'main': the result of 'time_sleep_ms' is not available in native code
# native exit: 1

fn main() -> Int:
    # Wall clocks count from the Unix epoch; this test was written after 2020.
    let ms = time_now_ms()
    let sec = time_now_sec()
    print(ms > 1577836800000, sec > 1577836800, sec - ms / 1000 >= 0, sec - ms / 1000 <= 1)

    # The machine's own clocks start at its creation and never decrease.
    let start_ticks = time_get_ticks_ms()
    let start_secs = time_get_time_sec()
    print(start_ticks >= 0, start_secs >= 0.0)
    let previous = start_ticks
    let backwards = 0
    for i in range(1000):
        let now = time_get_ticks_ms()
        if now < previous:
            backwards = backwards + 1
        previous = now
    print("ticks went back:", backwards)

    # time_sleep_ms blocks at least that long; 0 and negative values do not block.
    print(time_sleep_ms(0), time_sleep_ms(-5))
    let before_ticks = time_get_ticks_ms()
    let before_secs = time_get_time_sec()
    time_sleep_ms(30)
    print(time_get_ticks_ms() - before_ticks >= 30, time_get_time_sec() - before_secs >= 0.03)
    return 0

#> true true true true
#> true true
#> ticks went back: 0
#> () ()
#> true true
