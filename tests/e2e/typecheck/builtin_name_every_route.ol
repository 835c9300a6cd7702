# Every command that checks types refuses a declaration taking a built-in's name.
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
#! Type error at 23:1: Cannot declare function 'push': the name belongs to a built-in function; choose another name
#! Type error at 23:1: Cannot declare function 'push': the name belongs to a built-in function; choose another name
#! Type error at 23:1: Cannot declare function 'push': the name belongs to a built-in function; choose another name
#! Type error at 23:1: Cannot declare function 'push': the name belongs to a built-in function; choose another name
#! AOT Native compilation error: Type error at 23:1: Cannot declare function 'push': the name belongs to a built-in function; choose another name
#! Type check error in 'builtin_name_every_route.ol': Type error at 23:1: Cannot declare function 'push': the name belongs to a built-in function; choose another name
#! Type check error in 'builtin_name_every_route.ol': Type error at 23:1: Cannot declare function 'push': the name belongs to a built-in function; choose another name

fn push(xs: List[Int], v: Int):
    xs[0] = v

fn test_push():
    let xs = [1, 2]
    push(xs, 9)
    assert_eq(xs, [1, 2, 9])
