fn kernel_main():
    print(json_stringify_float(1.5))
