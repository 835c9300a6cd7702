# A file named x.OLBC is loaded as source, not decoded as an image.
# command: run upper/prog.OLBC
#> loaded as source
