# A main that returns 1 + 2 compiles to this exact image, and runs to 3.
# command: build {file}
# command: run sample_image.olbc
# exit: 0 3
#> Compiled 'sample_image.ol' -> 'sample_image.olbc'
# file-hex: sample_image.olbc 4F 4C 42 43 00 01 00 00 00 00 00 01 00 00 00 04 02 00 00 00 04 6D 61 69 6E 05 00 00 00 04 6D 61 69 6E 00 00 00 00 00 0A 01 00 02 01 00 03 20 52 02 52 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 02 00 00 00 0C 01 00 01 14 00 00 01 00 01 50 00 00

fn main() -> Int:
    return 1 + 2
