# Building twice replaces the image and leaves no temporary file behind.
# command: build atomic/app.ol
# command: build atomic/app.ol
# command: run atomic/app.olbc
#> Compiled 'atomic/app.ol' -> 'atomic/app.olbc'
#> Compiled 'atomic/app.ol' -> 'atomic/app.olbc'
#> atomic
# listing: atomic = app.ol app.olbc
