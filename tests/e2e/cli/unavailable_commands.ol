# Commands whose subsystem this build lacks say so and fail; aliases name the
# command they stand for.
# command: fmt
# command: test
# command: repl
# exit: 1 1 1
#! Error: the 'fmt' command is not available in this build
#! Error: the 'test' command is not available in this build
#! Error: the 'repl' command is not available in this build
