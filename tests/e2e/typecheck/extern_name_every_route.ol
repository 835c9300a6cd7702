# Every command that checks types refuses a function held under a name an
# extern declares, the test commands on either engine too.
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
#! Type error at 30:5: Cannot declare variable 'puts' holding a function: a call by that name calls the extern function; choose another name
#! Type error at 30:5: Cannot declare variable 'puts' holding a function: a call by that name calls the extern function; choose another name
#! Type error at 30:5: Cannot declare variable 'puts' holding a function: a call by that name calls the extern function; choose another name
#! Type error at 30:5: Cannot declare variable 'puts' holding a function: a call by that name calls the extern function; choose another name
#! AOT Native compilation error: Type error at 30:5: Cannot declare variable 'puts' holding a function: a call by that name calls the extern function; choose another name
#! Type check error in 'extern_name_every_route.ol': Type error at 30:5: Cannot declare variable 'puts' holding a function: a call by that name calls the extern function; choose another name
#! Type check error in 'extern_name_every_route.ol': Type error at 30:5: Cannot declare variable 'puts' holding a function: a call by that name calls the extern function; choose another name

extern fn puts(s: String) -> Int

fn loud(s: String) -> Int:
    return len(s) * 10

fn test_loud():
    let puts = loud
    assert_eq(puts("ab"), 20)
