# Commands whose subsystem this build lacks say so and fail; aliases name the
# command they stand for.
# command: add pkg
# command: install
# command: get
# command: remove foo
# command: rm
# command: pack
# command: unpack x.olpkg
# command: login token
# command: logout
# command: publish
# command: search json
# command: info json
# command: cache list
# exit: 1 1 1 1 1 1 1 1 1 1 1 1 1
#! Error: the 'add' command is not available in this build
#! Error: the 'install' command is not available in this build
#! Error: the 'install' command is not available in this build
#! Error: the 'remove' command is not available in this build
#! Error: the 'remove' command is not available in this build
#! Error: the 'pack' command is not available in this build
#! Error: the 'unpack' command is not available in this build
#! Error: the 'login' command is not available in this build
#! Error: the 'logout' command is not available in this build
#! Error: the 'publish' command is not available in this build
#! Error: the 'search' command is not available in this build
#! Error: the 'info' command is not available in this build
#! Error: the 'cache' command is not available in this build
