# Flags the commands do not know, missing arguments, and the package
# manager's messages outside any project (the folder is then ".").
# command: add json -x
# command: add a b
# command: add --tag
# command: add --path --as
# command: pack --bogus
# command: publish -x
# command: unpack -o out
# command: search --registry http://127.0.0.1:1
# command: info --registry http://127.0.0.1:1
# command: cache bogus
# command: install
# command: get
# command: remove foo
# command: add foo
# command: pack
# command: publish
# exit: 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1
#! Unknown argument '-x' for 'add'
#! Unknown argument 'b' for 'add'
#! Error: Missing dependency for 'add'.
#! Usage: orlith add <url|repo|path>
#! Error: Missing dependency for 'add'.
#! Usage: orlith add <url|repo|path>
#! Unknown argument '--bogus' for 'pack'
#! Unknown argument '-x' for 'publish'
#! Error: Missing .olpkg archive path.
#! Error: Missing search query.
#! Error: Missing package name.
#! Unknown cache subcommand 'bogus'. Run 'orlith cache --help'.
#! Install error: No 'orlith.toml' manifest found in '.'.
#! Install error: No 'orlith.toml' manifest found in '.'.
#! Remove error: No 'orlith.toml' manifest found in '.'.
#! Add error: No 'orlith.toml' manifest found in '.'. Run 'orlith init' first.
#! Packaging error: Cannot pack: 'orlith.toml' not found in '.'
#! Error: No 'orlith.toml' manifest found in '.' or its parents.
