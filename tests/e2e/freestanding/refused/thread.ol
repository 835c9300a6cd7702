fn worker():
    print(1)

fn kernel_main():
    print(thread_spawn("worker"))
