# The registry on 127.0.0.2, reached through the real curl behind a wrapper
# that logs every call's arguments and standard input: publishing with a
# refused and an accepted token, search, info, adding with a checksum
# mismatch, installing. The token shows in no argument list and no output;
# it travels on curl's standard input only. Every call, publishing too, has
# a deadline.
# server: {python} {peers}/registry_server.py --host 127.0.0.2 --port {port} --root registry --token s3cret
# server: {python} {peers}/registry_server.py --host 127.0.0.2 --port {port2} --root registry --mode bad-checksum
# env: PATH={dir}/bin:{path}
# env: ORLITH_REGISTRY_URL=http://127.0.0.2:{port}
# command: publish pub --token wrong
# command: publish json120 -s --token s3cret
# command: search json
# command: info json
# command in jsonapp: add json
# command in jsonapp: add json --registry http://127.0.0.2:{port2}
# command in jsonapp: run {dir}/sh.ol "rm -rf orlith_modules {dir}/.orlith_home/cache"
# command in jsonapp: install
# command in jsonapp: run
# command: run {file}
# exit: 1 0 0 0 0 1 0 0 0 0
#> Tip: Pass '--tree-shake' (or '-s') to prune unreferenced code and minimize publish payload.
#> Packaging 'pub' v0.1.0 with Pelloc...
#> Publishing to http://127.0.0.2:{port}...
#> Packaging 'json' v1.2.0 with Pelloc...
#> Publishing to http://127.0.0.2:{port}...
#> Success: Published json 1.2.0
#> Found 1 package(s) matching 'json':
#>
#>   json (1.2.0) - No description
#> Package:     json
#> Version:     1.2.0
#> Description: None
#> License:     None
#> SHA-256:     6ade0cb3b5378847b795485e86b715819f006af2cc1b2d30e6cfc2e52356278b
#> Download:    http://127.0.0.2:{port}/api/v1/packages/json/1.2.0/download
#> Installed package 'json' v1.2.0 from registry (SHA-256: 6ade0cb3b5378847b795485e86b715819f006af2cc1b2d30e6cfc2e52356278b)
#> Installed 1 dependencies.
#> json 1.2.0
#> curl calls: true
#> token in arguments: false
#> token on standard input: true
#> every call has a deadline: true
#! Publish error: Publish failed: invalid token
#! Add error: Checksum mismatch for package 'json' v1.2.0! Expected 0000000000000000000000000000000000000000000000000000000000000000, got 6ade0cb3b5378847b795485e86b715819f006af2cc1b2d30e6cfc2e52356278b

fn main() -> Int:
    let args = fs_read_to_string("curl-args.log")
    let input = fs_read_to_string("curl-stdin.log")
    print("curl calls:", str_contains(args, "/api/v1/packages/json/1.2.0/download"))
    print("token in arguments:", str_contains(args, "s3cret") or str_contains(args, "wrong"))
    print("token on standard input:", str_contains(input, "Authorization: Bearer s3cret"))
    let bounded = true
    # A publish call's "-w" value starts a log line of its own with its line feed.
    for call in str_split(args, "\n"):
        let rest = call == "" or call == "--version" or str_starts_with(call, "%{http_code}")
        if not rest and not str_contains(call, "--max-time 600"):
            bounded = false
    print("every call has a deadline:", bounded)
    return 0
# Linux only: curl and sh run as peers
# platform: linux
