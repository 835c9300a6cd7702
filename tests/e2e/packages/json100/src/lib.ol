fn json_version() -> String:
    return "1.0.0"
