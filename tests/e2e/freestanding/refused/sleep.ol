fn kernel_main():
    os_sleep_ms(10)
