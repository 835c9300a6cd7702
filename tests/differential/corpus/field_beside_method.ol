struct Fm:
    items: List[Int]
    size: Int

fn Fm_size(self: Fm) -> Int:
    return len(self.items)

let fm = Fm([1, 2, 3], 0)
print("fm", fm.size(), fm.size)
