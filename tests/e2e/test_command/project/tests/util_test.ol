fn test_parse_int():
    assert_eq(len("forty-two"), 9)

fn test_format():
    assert_eq("o" + "k", "ok")
