# The version words ignore what follows them.
# command: -V anything
#> Orlith 1.0.0 (Marnstead)
