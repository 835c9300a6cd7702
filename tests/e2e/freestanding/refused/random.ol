fn kernel_main():
    print(math_rand_int(1, 6))
