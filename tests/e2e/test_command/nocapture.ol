# Without capture the test's output goes straight to the console and no
# captured block is shown.
# command in project: test --nocapture --filter fails test_math.ol
# durations
# exit: 1
#>
#>running 1 test from test_math.ol [vm]
#>test test_prints_then_fails ... about to fail
#>FAILED ({time})
#>   Runtime error: VM runtime error: Assertion failed: expected `3`, got `2`
#>
#>test result: FAILED. 0 passed; 1 failed; 0 ignored; finished in {time}
