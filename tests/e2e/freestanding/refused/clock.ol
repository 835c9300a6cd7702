fn kernel_main():
    print(time_now_ms())
