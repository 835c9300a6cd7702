# A file that is no image fails in the decoder.
# command: run images/not_an_image.olbc
# exit: 1
#! Bytecode error: Invalid bytecode magic signature; not a valid .olbc file
