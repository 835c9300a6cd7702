# The interpreter engine is not in this build yet.
# command in project: test --interp
# exit: 1
#!Error: the 'test --interp' command is not available in this build
