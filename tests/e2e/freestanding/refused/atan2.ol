fn kernel_main():
    print(math_atan2(1.0, 1.0) > 0.0)
