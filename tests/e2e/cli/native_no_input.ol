# Without an input and without a manifest, compile fails in the resolver
# before the back end is asked.
# command: compile --emit-c
# exit: 1
#! Error: No input file specified and no 'orlith.toml' manifest found.
#! Usage: orlith compile <file.ol>
