# Both runners call the method Stack_size for s.size(), beside the field size.
# command: test cases/method_beside_field.ol
# command: test --interp cases/method_beside_field.ol
# durations
#>
#>running 1 test from cases/method_beside_field.ol [vm]
#>test test_method_before_field ... ok ({time})
#>
#>test result: ok. 1 passed; 0 failed; 0 ignored; finished in {time}
#>
#>running 1 test from cases/method_beside_field.ol [interpreter]
#>test test_method_before_field ... ok ({time})
#>
#>test result: ok. 1 passed; 0 failed; 0 ignored; finished in {time}
