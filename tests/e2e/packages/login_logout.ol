# login stores the token under the central registry's address unless
# "--registry" is given, even with the address override set, which search
# follows; an empty answer to the prompt stores nothing; logout forgets.
# server: {python} {peers}/registry_server.py --port {port} --root registry
# env: ORLITH_REGISTRY_URL=http://127.0.0.1:{port}
# command: login
# command: login " tok-1 "
# command: run sh.ol "cat .orlith_home/credentials.toml"
# command: search anything
# command: login --registry http://127.0.0.1:{port} tok-2
# command: run sh.ol "cat .orlith_home/credentials.toml"
# command: logout
# command: logout
# exit: 1 0 0 0 0 0 0 0
#< 
#> Enter Parcelry API Token: Successfully logged in to registry 'https://registry.parcelry.org'.
#> # Orlith Registry Credentials
#>
#> [https://registry.parcelry.org]
#> token = "tok-1"
#> No packages found matching 'anything'.
#> Successfully logged in to registry 'http://127.0.0.1:{port}'.
#> # Orlith Registry Credentials
#>
#> [http://127.0.0.1:{port}]
#> token = "tok-2"
#> Successfully cleared registry credentials.
#> Successfully cleared registry credentials.
#! Error: Token cannot be empty.
# absent: .orlith_home/credentials.toml
# Linux only: the credentials file is shown with sh
# platform: linux
