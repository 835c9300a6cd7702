fn kernel_main():
    print(1.5)
