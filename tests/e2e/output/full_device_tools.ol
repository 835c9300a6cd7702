# The test runner and the prompt also fail when their output cannot be
# written: status 1 and the reason, on either engine.
# stdout to: /dev/full
# command: test {file}
# command: test --interp {file}
# command: repl
# exit: 1 1 1
#! Error: cannot write to standard output: No space left on device
#! Error: cannot write to standard output: No space left on device
#! Error: cannot write to standard output: No space left on device

fn test_adds() -> Unit:
    assert_eq(1 + 1, 2)
