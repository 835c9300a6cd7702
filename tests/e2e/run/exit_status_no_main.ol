# Without main the program's top-level statements run and the status is 0.
#> top level ran

print("top level ran")
