# An image path that is a folder cannot be written; the error names it and
# nothing else changes.
# command: build blocked/app.ol
# exit: 1
#! Error writing bytecode file 'blocked/app.olbc': Is a directory
# listing: blocked = app.ol app.olbc
# platform: linux
