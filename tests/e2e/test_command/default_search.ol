# The default search: files under "tests" (a linked file included, a link
# loop ending) and "test_*.ol" and "*_test.ol" beside the sources, in sorted
# path order; util.ol is not a test file. A file that does not type-check
# counts one failure and is reported on standard error.
# command in project: test
# durations
# exit: 1
#!Type check error in './broken_test.ol': Type error at 2:5: Type mismatch: variable 'x' declared as Int, but initialized with String
#>
#>running 1 test from ./math_test.ol [vm]
#>test test_math_suffix ... ok ({time})
#>
#>running 3 tests from ./test_math.ol [vm]
#>test test_add ... ok ({time})
#>test test_prints_then_fails ... FAILED ({time})
#>   Runtime error: VM runtime error: Assertion failed: expected `3`, got `2`
#>   --- captured output ---
#>   about to fail
#>test check_test ... ok ({time})
#>
#>running 1 test from tests/linked_test.ol [vm]
#>test test_reached_through_a_link ... ok ({time})
#>
#>running 2 tests from tests/util_test.ol [vm]
#>test test_parse_int ... ok ({time})
#>test test_format ... ok ({time})
#>
#>test result: FAILED. 6 passed; 2 failed; 0 ignored; finished in {time}
# platform: linux
