#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# With --orlith only what building `orlith` itself needs (scripts/build.sh --release).
set -euo pipefail
if [ "${1:-}" = "--orlith" ]; then
  shift
  packages=(cmake ninja-build g++ lld libstb-dev libgc-dev "$@")
else
  packages=(cmake ninja-build g++ lld clang libclang-rt-14-dev libgtest-dev libgmock-dev python3 curl git fonts-dejavu-core
    libstb-dev g++-mingw-w64-x86-64-posix wine64 xvfb "$@")
  packages+=(libgc-dev)  # the garbage collector native programs for Linux link statically
  # Without its preloader wine cannot hold the low addresses Windows programs
  # expect, and now and then a program ends at start with status 1 and no
  # output ("failed to map the shared user data").
  packages+=(wine64-preloader)
  packages+=(neovim)  # the editor the language server is tested in
  packages+=(libxml2-utils)  # xmllint reads the native packager's manifests
  packages+=(xauth xdotool x11-apps imagemagick)  # the installer's window: X session, clicks, screenshots
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing packages (run as root or install them): ${missing[*]}" >&2
    exit 1
  fi
fi
