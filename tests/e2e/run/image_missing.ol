# An image that cannot be read reports the system's reason.
# command: run missing.olbc
# exit: 1
#! Error reading bytecode file 'missing.olbc': No such file or directory
