fn json_broken(:
    return 7
