fn json_version() -> String:
    return "1.2.0"
