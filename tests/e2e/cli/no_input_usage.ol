# Without an input and a manifest in the working folder, each command that
# takes an input names itself in the usage it prints.
# command: check
# command: build
# command: compile
# command: package
# command: run
# exit: 1 1 1 1 1
#! Error: No input file specified and no 'orlith.toml' manifest found.
#! Usage: orlith check <file.ol>
#! Error: No input file specified and no 'orlith.toml' manifest found.
#! Usage: orlith build <file.ol>
#! Error: No input file specified and no 'orlith.toml' manifest found.
#! Usage: orlith compile <file.ol>
#! Error: No input file specified and no 'orlith.toml' manifest found.
#! Usage: orlith package <file.ol>
#! Error: No input file specified and no 'orlith.toml' manifest found.
#! Usage: orlith run <file.ol>
