fn main():
    let args = os_get_args()
    print("built from -x.ol with", len(args) - 1, "word(s) after its file")
