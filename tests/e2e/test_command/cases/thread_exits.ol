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

fn test_thread_prints():
    let t = thread_spawn("printing_worker", 7)
    assert_eq(thread_join(t), 7)

fn test_thread_prints_then_fails():
    let t = thread_spawn("printing_worker", 8)
    thread_join(t)
    assert_eq(1, 2)
