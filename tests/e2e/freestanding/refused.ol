# What a kernel could only answer with a placeholder is refused before any C
# is written, each in its own words: JSON reading and Float text, the clock,
# sleeping, random numbers, atan2, channels and threads; and a Float printed
# and a map, which the bare-metal header cannot show or hold.
# platform: linux
# command: compile refused/json_float.ol --freestanding
# command: compile refused/json_get.ol --freestanding
# command: compile refused/json_valid.ol --freestanding
# command: compile refused/clock.ol --freestanding
# command: compile refused/sleep.ol --freestanding
# command: compile refused/random.ol --freestanding
# command: compile refused/atan2.ol --freestanding
# command: compile refused/channel.ol --freestanding
# command: compile refused/thread.ol --freestanding
# command: compile refused/float_print.ol --freestanding
# command: compile refused/map.ol --freestanding
# exit: 1 1 1 1 1 1 1 1 1 1 1
#! AOT Native compilation error: 2:11: in function 'kernel_main': 'json_stringify_float' is not available in native code with --freestanding
#! AOT Native compilation error: 2:11: in function 'kernel_main': 'json_get_int' is not available in native code with --freestanding
#! AOT Native compilation error: 2:11: in function 'kernel_main': 'json_is_valid' is not available in native code with --freestanding
#! AOT Native compilation error: 2:11: in function 'kernel_main': 'time_now_ms' is not available in native code with --freestanding
#! AOT Native compilation error: 2:5: in function 'kernel_main': 'os_sleep_ms' is not available in native code with --freestanding
#! AOT Native compilation error: 2:11: in function 'kernel_main': 'math_rand_int' is not available in native code with --freestanding
#! AOT Native compilation error: 2:11: in function 'kernel_main': 'math_atan2' is not available in native code with --freestanding
#! AOT Native compilation error: 2:13: in function 'kernel_main': 'channel_new' is not available in native code with --freestanding
#! AOT Native compilation error: 5:11: in function 'kernel_main': 'thread_spawn' is not available in native code with --freestanding
#! AOT Native compilation error: 2:11: in function 'kernel_main': printing a Float cannot be compiled natively with --freestanding
#! AOT Native compilation error: 2:13: in function 'kernel_main': a map cannot be compiled natively with --freestanding
# listing: refused = atan2.ol channel.ol clock.ol float_print.ol json_float.ol json_get.ol json_valid.ol map.ol random.ol sleep.ol thread.ol

fn main() -> Int:
    return 0
