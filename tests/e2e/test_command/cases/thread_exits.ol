include "std:os"

fn exiting_worker(n: Int) -> Int:
    print("worker before exit")
    os_exit(5)
    print("worker after exit")
    return n

fn printing_worker(n: Int) -> Int:
    print("worker line", n)
    return n

fn test_thread_exits():
    print("body before join")
    let t = thread_spawn("exiting_worker", 1)
    thread_join(t)
    print("joined")

fn silent_exit(ch: Int) -> Int:
    os_exit(6)
    channel_send_int(ch, 1)
    return 0

fn test_exit_while_receiving():
    let ch = channel_new()
    thread_spawn("silent_exit", ch)
    let got = channel_recv_int(ch)
    print("received", got)

fn test_thread_prints():
    let t = thread_spawn("printing_worker", 7)
    assert_eq(thread_join(t), 7)

fn test_thread_prints_then_fails():
    let t = thread_spawn("printing_worker", 8)
    thread_join(t)
    assert_eq(1, 2)
