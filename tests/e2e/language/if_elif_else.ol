# if with elif branches and else; each branch's block has its own scope.
#> negative
#> zero
#> small
#> large
#> done

fn classify(n: Int) -> String:
    if n < 0:
        return "negative"
    elif n == 0:
        return "zero"
    elif n < 10:
        return "small"
    else:
        return "large"

fn main() -> Int:
    print(classify(-3))
    print(classify(0))
    print(classify(7))
    print(classify(99))
    if false:
        print("never")
    print("done")
    return 0
