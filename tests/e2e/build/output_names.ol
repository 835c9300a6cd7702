# The image lies beside the source: a final ".ol" or ".oll" is replaced by
# ".olbc"; any other name (the comparison is case-sensitive) gets ".olbc" added.
# command: build names/app.ol
# command: build names/lib.oll
# command: build names/notes.txt
# command: build names/APP.OL
#> Compiled 'names/app.ol' -> 'names/app.olbc'
#> Compiled 'names/lib.oll' -> 'names/lib.olbc'
#> Compiled 'names/notes.txt' -> 'names/notes.txt.olbc'
#> Compiled 'names/APP.OL' -> 'names/APP.OL.olbc'
# listing: names = APP.OL APP.OL.olbc app.ol app.olbc lib.oll lib.olbc notes.txt notes.txt.olbc
