# A manifest that does not parse: its reader's message, unchanged.
# command in badmanifest: run
# exit: 1
#! Syntax error in orlith.toml at line 1: '[package'
