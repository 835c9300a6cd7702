# while with break and continue; a loop whose condition is false at once.
#> odd 1
#> odd 3
#> odd 5
#> stopped at 4
#> never entered

fn main() -> Int:
    let i = 0
    while i < 6:
        i = i + 1
        if i % 2 == 0:
            continue
        print("odd", i)
    let j = 0
    while true:
        if j == 4:
            break
        j = j + 1
    print("stopped at", j)
    while false:
        print("inside")
    print("never entered")
    return 0
