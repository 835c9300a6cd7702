# std:sys on the virtual machine: version facts and the banner.
include "std:sys"

fn main() -> Int:
    print(VERSION, VENDOR)
    info()
    return 0

#> 1.0.0 Marnstead
#> Orlith Standard Library v1.0.0 (Marnstead)
