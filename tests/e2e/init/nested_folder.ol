# A folder that does not exist is created with its parents; the last of two
# switches wins.
# command: init a/b/c --lib --bin
#> Initialized binary Orlith package 'c' in 'a/b/c'
# listing: a/b/c = .gitignore orlith.toml src
# listing: a/b/c/src = main.ol
