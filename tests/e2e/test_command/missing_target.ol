# A target that is neither file nor folder is an error, not a run of the
# default search.
# command in project: test no_such_test.ol
# exit: 1
#!Error: Test target 'no_such_test.ol' not found
