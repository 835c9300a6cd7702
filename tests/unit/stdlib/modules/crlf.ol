line one
line two
lonecr
