# On the interpreter a test fails only by an error; its result is not
# examined, so main returning 7 fails the test on the machine alone.
# command in project: test --interp test_math.ol
# command: test --interpreter cases/main_value.ol
# command: test cases/main_value.ol
# durations
# exit: 1 0 1
#>
#>running 3 tests from test_math.ol [interpreter]
#>test test_add ... ok ({time})
#>test test_prints_then_fails ... FAILED ({time})
#>   Runtime error: Runtime error at 10:5: Assertion failed: expected `3`, got `2`
#>   --- captured output ---
#>   about to fail
#>test check_test ... ok ({time})
#>
#>test result: FAILED. 2 passed; 1 failed; 0 ignored; finished in {time}
#>
#>running 1 test from cases/main_value.ol [interpreter]
#>test test_value ... ok ({time})
#>
#>test result: ok. 1 passed; 0 failed; 0 ignored; finished in {time}
#>
#>running 1 test from cases/main_value.ol [vm]
#>test test_value ... FAILED ({time}) (returned non-zero exit code: 7)
#>   --- captured output ---
#>   value test ran
#>
#>test result: FAILED. 0 passed; 1 failed; 0 ignored; finished in {time}
