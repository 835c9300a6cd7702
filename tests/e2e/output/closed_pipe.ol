# A program that prints without end, read by a reader that stops after the
# first line (as `orlith run yes.ol | head -1`), ends at once and quietly
# with the status a shell shows for a closed pipe.
# stdout head: 1
# exit: 141
#> y

fn main() -> Int:
    while true:
        print("y")
    return 0
