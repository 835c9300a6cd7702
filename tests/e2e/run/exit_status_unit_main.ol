# A main that returns no Int ends with status 0.
#> in main

fn main():
    print("in main")
