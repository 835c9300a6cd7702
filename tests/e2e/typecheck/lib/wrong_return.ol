# Included by included_file_error.ol: its return does not match.
fn label() -> Int:
    return "s"
