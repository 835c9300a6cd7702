# check takes the argument right after it as the file, even a flag-like one.
# command: check -v ok.ol
# exit: 1
#! Could not read file '-v': No such file or directory
