# Failures of the registry commands: a manifest that does not read, a
# project that cannot be packed, a token that would not read back, an
# unreachable registry, and a registry answering HTML pages.
# server: {python} {peers}/registry_server.py --port {port} --root registry --mode html
# command: publish broken --token t
# command: publish unnamed --token t
# command: login '"quoted"'
# command: search json --registry http://127.0.0.1:1
# command: info json --registry http://127.0.0.1:{port}
# command in jsonapp: add json --registry http://127.0.0.1:{port}
# exit: 1 1 1 1 1 1
#> Tip: Pass '--tree-shake' (or '-s') to prune unreferenced code and minimize publish payload.
#> Packaging 'unnamed-project' v1.0.0 with Pelloc...
#! Error reading manifest: Expected quoted string, found: unquoted
#! Packaging failed: Cannot pack: package 'name' in orlith.toml must be non-empty and descriptive
#! Login failed: Token must not start or end with a quote character
#! Search error: Could not connect to '127.0.0.1:1': connect: Connection refused
#! Info error: Received HTML response instead of JSON: '<!DOCTYPE html><html><body>Not here</body></html>'
#! Add error: Package 'json' not found at 'http://127.0.0.1:{port}/api/v1/packages/json/0.1.0/download' (received HTML page instead of archive)
# absent: .orlith_home/credentials.toml
# absent: jsonapp/.orlith_pkg_json.olpkg
