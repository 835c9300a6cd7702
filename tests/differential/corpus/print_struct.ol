struct S0:
    f0: List[String]

fn main() -> Int:
    print([0], S0(["s"]))
    return 3
