fn string_up(s: String) -> String:
    return s
