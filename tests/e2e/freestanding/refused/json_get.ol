fn kernel_main():
    print(json_get_int("{\"a\": 1}", "a"))
