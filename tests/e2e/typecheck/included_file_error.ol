# platform: linux
# A type error in an included file names that file on every command that
# checks types; the position is the file's own.
# command: check {file}
# command: run {file}
# command: run -n {file}
# command: build {file}
# command: compile {file}
# command: test {file}
# command: test --interp {file}
# exit: 1 1 1 1 1 1 1
# durations
#>
#>test result: FAILED. 0 passed; 1 failed; 0 ignored; finished in {time}
#>
#>test result: FAILED. 0 passed; 1 failed; 0 ignored; finished in {time}
#! In '{dir}/lib/wrong_return.ol': Type error at 3:5: Return type mismatch: function expects Int, found String
#! In '{dir}/lib/wrong_return.ol': Type error at 3:5: Return type mismatch: function expects Int, found String
#! In '{dir}/lib/wrong_return.ol': Type error at 3:5: Return type mismatch: function expects Int, found String
#! In '{dir}/lib/wrong_return.ol': Type error at 3:5: Return type mismatch: function expects Int, found String
#! AOT Native compilation error: In '{dir}/lib/wrong_return.ol': Type error at 3:5: Return type mismatch: function expects Int, found String
#! Type check error in 'included_file_error.ol': In '{dir}/lib/wrong_return.ol': Type error at 3:5: Return type mismatch: function expects Int, found String
#! Type check error in 'included_file_error.ol': In '{dir}/lib/wrong_return.ol': Type error at 3:5: Return type mismatch: function expects Int, found String

include "lib/wrong_return.ol"
print(1)
