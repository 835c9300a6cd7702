# A test that ends the process ends only itself: it fails with its status,
# no try block sees it, and the run goes on to the later tests and the summary.
# command: test cases/exits.ol
# command: test --interp cases/exits.ol
# durations
# exit: 1 1
#>
#>running 4 tests from cases/exits.ol [vm]
#>test test_first ... ok ({time})
#>test test_exits_zero ... FAILED ({time}) (exited with code 0)
#>   --- captured output ---
#>   before exit
#>test test_exits_inside_try ... FAILED ({time}) (exited with code 3)
#>test test_last_fails ... FAILED ({time})
#>   Runtime error: VM runtime error: Assertion failed: expected `2`, got `1`
#>
#>test result: FAILED. 1 passed; 3 failed; 0 ignored; finished in {time}
#>
#>running 4 tests from cases/exits.ol [interpreter]
#>test test_first ... ok ({time})
#>test test_exits_zero ... FAILED ({time}) (exited with code 0)
#>   --- captured output ---
#>   before exit
#>test test_exits_inside_try ... FAILED ({time}) (exited with code 3)
#>test test_last_fails ... FAILED ({time})
#>   Runtime error: Runtime error at 18:5: Assertion failed: expected `2`, got `1`
#>
#>test result: FAILED. 1 passed; 3 failed; 0 ignored; finished in {time}
