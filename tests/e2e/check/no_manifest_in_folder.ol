# The manifest search does not climb above the working folder.
# command in nested: check
# exit: 1
#! Error: No input file specified and no 'orlith.toml' manifest found.
#! Usage: orlith check <file.ol>
