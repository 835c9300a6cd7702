# A zero step fails before the first round, with the built-in's message,
# after every argument has been evaluated.
# exit: 1

fn step() -> Int:
    print("step evaluated")
    return 0

fn main():
    for i in range(1, 5, step()):
        print("never", i)

#> step evaluated
#! VM runtime error: 'range' step cannot be zero
