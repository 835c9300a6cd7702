# café 😀
fn up(s: String) -> String
    return s
