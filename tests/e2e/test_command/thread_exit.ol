# A test ends when any of its threads exits: the body waiting on the thread
# (a join, or a receive no thread will ever answer) goes no further, and the
# test fails with the thread's status. The threads'
# output goes to the test's captured output, never into the status lines.
# command: test cases/thread_exits.ol
# command: test --interp cases/thread_exits.ol
# durations
# exit: 1 1
#>
#>running 4 tests from cases/thread_exits.ol [vm]
#>test test_thread_exits ... FAILED ({time}) (exited with code 5)
#>   --- captured output ---
#>   body before join
#>   worker before exit
#>test test_exit_while_receiving ... FAILED ({time}) (exited with code 6)
#>test test_thread_prints ... ok ({time})
#>test test_thread_prints_then_fails ... FAILED ({time})
#>   Runtime error: VM runtime error: Assertion failed: expected `2`, got `1`
#>   --- captured output ---
#>   worker line 8
#>
#>test result: FAILED. 1 passed; 3 failed; 0 ignored; finished in {time}
#>
#>running 4 tests from cases/thread_exits.ol [interpreter]
#>test test_thread_exits ... FAILED ({time}) (exited with code 5)
#>   --- captured output ---
#>   body before join
#>   worker before exit
#>test test_exit_while_receiving ... FAILED ({time}) (exited with code 6)
#>test test_thread_prints ... ok ({time})
#>test test_thread_prints_then_fails ... FAILED ({time})
#>   Runtime error: Runtime error at 37:5: Assertion failed: expected `2`, got `1`
#>   --- captured output ---
#>   worker line 8
#>
#>test result: FAILED. 1 passed; 3 failed; 0 ignored; finished in {time}
