# `run` without an input and without a manifest, on every engine.
# command: run
# exit: 1
#! Error: No input file specified and no 'orlith.toml' manifest found.
#! Usage: orlith run <file.ol>
