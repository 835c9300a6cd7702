fn kernel_main():
    let c = channel_new()
    print(c)
