# check prints its success line and exits 0; it runs nothing.
# command: check {file}
#> Check passed: syntax and types valid for 'ok.ol'

fn main() -> Int:
    print("not run by check")
    return 9
