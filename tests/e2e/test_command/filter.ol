# A filter runs only the tests whose names contain it; "-f" with nothing
# after it is no filter; a later engine flag replaces an earlier one.
# command in project: test -f parse tests
# command in project: test tests/util_test.ol --interp --vm -f
# durations
#>
#>running 1 test from tests/util_test.ol [vm]
#>test test_parse_int ... ok ({time})
#>
#>test result: ok. 1 passed; 0 failed; 0 ignored; finished in {time}
#>
#>running 2 tests from tests/util_test.ol [vm]
#>test test_parse_int ... ok ({time})
#>test test_format ... ok ({time})
#>
#>test result: ok. 2 passed; 0 failed; 0 ignored; finished in {time}
# platform: linux
