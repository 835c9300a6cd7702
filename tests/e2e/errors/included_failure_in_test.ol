# platform: linux
# A test failing inside a function of an included file: the interpreter names
# the file and the position in it, the machine keeps no positions.
# command: test {file}
# command: test --interp {file}
# exit: 1 1
# durations
#>
#>running 2 tests from included_failure_in_test.ol [vm]
#>test test_leftover ... ok ({time})
#>test test_leftover_of_nothing ... FAILED ({time})
#>   Runtime error: VM runtime error: Modulo by zero
#>
#>test result: FAILED. 1 passed; 1 failed; 0 ignored; finished in {time}
#>
#>running 2 tests from included_failure_in_test.ol [interpreter]
#>test test_leftover ... ok ({time})
#>test test_leftover_of_nothing ... FAILED ({time})
#>   Runtime error: In '{dir}/lib/shares.ol': Runtime error at 3:12: Modulo by zero
#>
#>test result: FAILED. 1 passed; 1 failed; 0 ignored; finished in {time}

include "lib/shares.ol"

fn test_leftover():
    assert_eq(leftover(7, 3), 1)

fn test_leftover_of_nothing():
    assert_eq(leftover(7, 0), 0)
