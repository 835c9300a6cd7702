# Not a test file: neither "test_" first nor "_test" last.
fn test_util_never_runs():
    panic("util.ol must not run")
