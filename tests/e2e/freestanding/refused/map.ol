fn kernel_main():
    let m = {1: 2}
    print(m[1])
