# Orlith Standard Time Library (std:time)

fn now_ms() -> Int:
    return time_now_ms()

fn now_sec() -> Int:
    return time_now_sec()

fn sleep_ms(ms: Int):
    os_sleep_ms(ms)

fn sleep(ms: Int):
    os_sleep_ms(ms)

fn ticks_ms() -> Int:
    return time_get_ticks_ms()
