let g3 = [true]

fn label(n: Int) -> String:
    if n > 0:
        return "positive"

fn main() -> Int:
    print(label(1), label(0))
    g3[0] = true
