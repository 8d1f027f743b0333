#!/usr/bin/env bash
# Installs what the Windows cross build needs: the mingw-w64 toolchain (posix threads,
# so std::thread exists), Wine to run the tests, and the source-package access that
# tools/windows/build-deps.sh fetches its pinned sources through (tools/deps/source-access.sh).
# Idempotent and non-interactive; quick when everything is already there.
set -euo pipefail

packages=(
  # cross toolchain; the posix variant carries std::thread and std::mutex
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  # zlib for Windows, Boost headers for libtorrent, GoogleTest sources
  libz-mingw-w64-dev libboost-dev googletest
  # running the .exe files
  wine64 wine
  # fetching and unpacking source packages, building them
  dpkg-dev cmake ninja-build make perl xz-utils iproute2 util-linux
)

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "windows bootstrap: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "windows bootstrap: all ${#packages[@]} packages present"
fi
"$(dirname "$0")/../deps/source-access.sh"
