fn kernel_main():
    print(json_is_valid("{}"))
