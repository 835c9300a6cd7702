fn gui_thing() -> Int:
    return 1
