# The registry on 127.0.0.1, reached by the built-in client: publishing
# (refused token, no token, stored token), search, info, adding and
# installing through the global cache, a checksum mismatch that leaves the
# installed folder alone, a tampered cached archive, an offline install from
# the cache, and cache list and clean.
# server: {python} {peers}/registry_server.py --port {port} --root registry --token s3cret
# server: {python} {peers}/registry_server.py --port {port2} --root registry --mode bad-checksum
# env: ORLITH_REGISTRY_URL=http://127.0.0.1:{port}
# command: publish json100 --token s3cret --registry http://127.0.0.1:{port}/
# command: publish json120 -s --token s3cret --registry http://127.0.0.1:{port}
# command: publish pub --token wrong --registry http://127.0.0.1:{port}
# command: publish pub --registry http://127.0.0.1:{port}
# command: login s3cret --registry http://127.0.0.1:{port}
# command: publish pub --registry http://127.0.0.1:{port}
# command: search JS --registry http://127.0.0.1:{port}
# command: search zzz --registry http://127.0.0.1:{port}
# command: info json --registry http://127.0.0.1:{port}
# command: info nope --registry http://127.0.0.1:{port}
# command in jsonapp: add json@=1.0.0 --registry http://127.0.0.1:{port}
# command in jsonapp: add json@^1.0 --registry http://127.0.0.1:{port}
# command in jsonapp: run
# command in jsonapp: add json --registry http://127.0.0.1:{port2}
# command in jsonapp: run
# command in jsonapp: run {dir}/sh.ol "rm -rf orlith_modules"
# command in jsonapp: install
# command in jsonapp: run
# command in jsonapp: run {dir}/sh.ol "cp ../registry/json/1.0.0.olpkg {dir}/.orlith_home/cache/archives/json-1.2.0-*.olpkg && rm -rf orlith_modules"
# command in jsonapp: install
# command in jsonapp: run
# command in jsonapp: run {dir}/sh.ol "sed -i 's/^json = .*/json = \"1.0.0\"/' orlith.toml && rm -rf orlith_modules"
# command in jsonapp: install
# command in jsonapp: run
# command in jsonapp: add json@^1.0 --registry http://127.0.0.1:1
# command in jsonapp: run
# command: cache list
# command: cache clean
# command: cache list
# exit: 0 0 1 1 0 0 0 0 0 1 1 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
#> Tip: Pass '--tree-shake' (or '-s') to prune unreferenced code and minimize publish payload.
#> Packaging 'json' v1.0.0 with Pelloc...
#> Publishing to http://127.0.0.1:{port}/...
#> Success: Published json 1.0.0
#> Packaging 'json' v1.2.0 with Pelloc...
#> Publishing to http://127.0.0.1:{port}...
#> Success: Published json 1.2.0
#> Tip: Pass '--tree-shake' (or '-s') to prune unreferenced code and minimize publish payload.
#> Packaging 'pub' v0.1.0 with Pelloc...
#> Publishing to http://127.0.0.1:{port}...
#> Tip: Pass '--tree-shake' (or '-s') to prune unreferenced code and minimize publish payload.
#> Packaging 'pub' v0.1.0 with Pelloc...
#> Successfully logged in to registry 'http://127.0.0.1:{port}'.
#> Tip: Pass '--tree-shake' (or '-s') to prune unreferenced code and minimize publish payload.
#> Packaging 'pub' v0.1.0 with Pelloc...
#> Publishing to http://127.0.0.1:{port}...
#> Success: Published pub 0.1.0
#> Found 1 package(s) matching 'JS':
#>
#>   json (1.2.0) - No description
#> No packages found matching 'zzz'.
#> Package:     json
#> Version:     1.2.0
#> Description: None
#> License:     None
#> SHA-256:     6ade0cb3b5378847b795485e86b715819f006af2cc1b2d30e6cfc2e52356278b
#> Download:    http://127.0.0.1:{port}/api/v1/packages/json/1.2.0/download
#> Installed package 'json' v1.2.0 from registry (SHA-256: 6ade0cb3b5378847b795485e86b715819f006af2cc1b2d30e6cfc2e52356278b)
#> json 1.2.0
#> json 1.2.0
#> Installed 1 dependencies.
#> json 1.2.0
#> Installed 1 dependencies.
#> json 1.2.0
#> Installed 1 dependencies.
#> json 1.0.0
#> Installed package 'json' v1.2.0 from global cache (SHA-256: cached)
#> json 1.2.0
#> Cached Packages (2):
#>   json v1.0.0 (190 bytes)
#>   json v1.2.0 (190 bytes)
#> Cleaned global package cache (freed 1046 bytes).
#> Global package cache is empty.
#! Publish error: Registry request failed: HTTP/1.1 401 Unauthorized: invalid token
#! Error: Not logged in. Run 'orlith login' or set ORLITH_TOKEN.
#! Info error: Registry request failed: HTTP/1.1 404 Not Found: no such package
#! Add error: Available version '1.2.0' for package 'json' does not satisfy requirement '=1.0.0'
#! Add error: Checksum mismatch for package 'json' v1.2.0! Expected 0000000000000000000000000000000000000000000000000000000000000000, got 6ade0cb3b5378847b795485e86b715819f006af2cc1b2d30e6cfc2e52356278b
# absent: jsonapp/.orlith_pkg_json.olpkg
# absent: jsonapp/.orlith_install_json.olpkg
# absent: .orlith_home/cache
# Linux only: sh steps between the commands
# platform: linux
