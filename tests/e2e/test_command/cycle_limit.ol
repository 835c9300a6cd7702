# An endless test fails on the machine's cycle limit. On the machine a test
# fails by value through main's Int, and main runs after every test.
# command: test cases/loops.ol
# durations
# exit: 1
#>
#>running 2 tests from cases/loops.ol [vm]
#>test test_forever ... FAILED ({time})
#>   Runtime error: VM runtime error: Execution cycle limit of 10000000 exceeded
#>test test_value ... FAILED ({time}) (returned non-zero exit code: 7)
#>   --- captured output ---
#>   value test ran
#>
#>test result: FAILED. 0 passed; 2 failed; 0 ignored; finished in {time}
