# A source file that does not exist fails in the loader.
# command: run nowhere.ol
# exit: 1
#! Could not read file 'nowhere.ol': No such file or directory
