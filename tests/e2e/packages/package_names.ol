# One rule for a package's name at both ends: init and pack refuse a name
# that adding the package would refuse, and install refuses a hand-written
# dependency name add would refuse (a quoted key keeps its quotes), before
# anything is written.
# command: init lib1 --lib --name my.lib
# command in dotted: pack -o ../dotted.olpkg
# command in handwritten: install
# exit: 1 1 1
#! Init error: Invalid package name 'my.lib': a package name holds only ASCII letters, digits, '_' and '-'
#! Packaging error: Invalid package name 'my.lib': a package name holds only ASCII letters, digits, '_' and '-'
#! Install error: Cannot record dependency '"it's"': a dependency name holds only ASCII letters, digits, '_' and '-'
# absent: lib1
# absent: dotted.olpkg
# listing: handwritten = orlith.toml src
