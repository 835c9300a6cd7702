# Hostile names, versions, URLs and revisions leave the project, the tool
# home and the cache alone: each is refused before a path is joined, a
# folder deleted or git reads it as an option.
# server: {python} -m http.server {port} --bind 127.0.0.1 --directory static
# command in victim: install
# command in victim: rm ../src
# command in victim: install
# command in victim: rm evil
# command in victim: install
# command in victim: rm hook
# command in victim: install
# command in victim: add file:///nowhere/mathlib.git --tag -x
# command in victim: add ../mathlib --as ..
# command in victim: add json --as .. --registry http://127.0.0.1:1
# command in victim: add evil --registry http://127.0.0.1:{port}
# command in victim: add file:///nowhere/m.git --tag 'a"b'
# command in victim: add file:///nowhere/m.git --as '#m'
# exit: 1 0 1 0 1 0 1 1 1 1 1 1 1
#> Removed dependency '../src'
#> Removed dependency 'evil'
#> Removed dependency 'hook'
#! Install error: Invalid package name '../src'
#! Install error: Could not install dependency 'evil': Invalid package version '../../x'
#! Install error: Could not install dependency 'hook' from '--upload-pack=touch x': git clone failed: fatal: repository '--upload-pack=touch x' does not exist
#! Install error: Could not install dependency 'pinned' from 'file:///nowhere/pinned.git': Invalid commit hash '--orphan=x'
#! Add error: Invalid Git tag '-x'
#! Add error: Invalid package name '..'
#! Add error: Invalid package name '..'
#! Add error: Invalid package version '../../x'
#! Add error: Cannot record dependency 'm': its tag 'a"b' holds a double quote
#! Add error: Cannot record dependency '#m': a dependency name holds only ASCII letters, digits, '_' and '-'; choose one with --as NAME
# listing: victim = orlith.lock orlith.toml src
# listing: victim/src = main.ol
# absent: x
# absent: victim/x
# absent: .orlith_home
# file: victim/orlith.toml
#= [package]
#= name = "victim"
#= version = "0.1.0"
#= entrypoint = "src/main.ol"
#= authors = []
#= license = "MIT"
#=
#= [dependencies]
#= pinned = { git = "file:///nowhere/pinned.git" }
# Linux only: git runs as the peer
# platform: linux
