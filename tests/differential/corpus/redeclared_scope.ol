let rd_x = -3
let rd_x = true

fn main() -> Int:
    return 3
