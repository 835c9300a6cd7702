# Named files are formatted whatever their extension; a missing path stops
# the command before any file is touched, and so does a flag of another
# command, which is a path here.
# command: fmt proj/sub/UPPER.OL
# command: fmt single/one.ol missing.ol
# command: fmt --release
# exit: 0 1 1
#>Formatted: proj/sub/UPPER.OL
#!Error: Path 'missing.ol' not found
#!Error: Path '--release' not found
# file: proj/sub/UPPER.OL
#=z = 3
# file: single/one.ol
#=a=1
