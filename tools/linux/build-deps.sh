#!/usr/bin/env bash
# Builds libtorrent-rasterbar once per machine, from Debian's source package, as a static
# library for the Linux programs, into a cache outside the clone. Linked into bramble with
# libstdc++ and libgcc, it leaves the shipped programs needing nothing newer of the C++
# runtime than an older desktop has; Debian's own libtorrent .so needs GCC 12's libstdc++.
# OpenSSL and Boost come from the system: libssl3 is part of every desktop that runs
# WebKitGTK, and libtorrent needs only Boost's headers.
#
#   tools/linux/build-deps.sh                 build if needed, print the prefix last
#   tools/linux/build-deps.sh --print-prefix  print the prefix for this machine, build nothing
#   tools/linux/build-deps.sh --print-key     print the cache key
#
# BRAMBLE_LINUX_DEPS_ROOT overrides the cache's parent folder (default
# /var/cache/bramble/linux-deps); BRAMBLE_DEPS_JOBS the parallel jobs (default: all cores).
set -euo pipefail

# Bump when the way the library is built changes, so machines build a fresh cache.
readonly RECIPE=1

readonly LIBTORRENT_VERSION=2.0.8-1
# Installed as binary packages: their headers are read from /usr (OpenSSL's at
# whatever version the system has; the key follows it).
readonly BOOST_DEV_VERSION=1.74.0.3

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
deps_name=linux-deps
# shellcheck source=../deps/cache.sh
source "$here/../deps/cache.sh"

cache_root=${BRAMBLE_LINUX_DEPS_ROOT:-/var/cache/bramble/linux-deps}
jobs=${BRAMBLE_DEPS_JOBS:-$(nproc)}

command -v g++ >/dev/null || die "g++ missing; run tools/bootstrap.sh"
require_pins libboost-dev=$BOOST_DEV_VERSION

manifest() {
  echo "recipe $RECIPE"
  echo "libtorrent-rasterbar $LIBTORRENT_VERSION"
  echo "libboost-dev $BOOST_DEV_VERSION"
  echo "libssl-dev $(installed_version libssl-dev)"
  g++ --version | head -n1
  # The compiler's version line does not tell the Debian revision or the assembler.
  local p
  for p in g++-12 libstdc++-12-dev binutils libc6-dev; do
    echo "$p $(installed_version "$p")"
  done
}

key="lt${LIBTORRENT_VERSION%-*}-$(manifest | sha256sum | cut -c1-12)"
deps_start "$@"

export CC=gcc CXX=g++
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS PKG_CONFIG_PATH
cmake_toolchain=()

build_libtorrent() {
  # Debian's hardening, as its own build of the library has it; position-independent,
  # since the programs are.
  cmake_dep libtorrent "$(srcdir libtorrent-rasterbar)" \
    -DCMAKE_CXX_STANDARD=17 -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DCMAKE_CXX_FLAGS="-fstack-protector-strong -D_FORTIFY_SOURCE=2" \
    -Dencryption=ON -Ddht=ON -Dbuild_tests=OFF -Dbuild_examples=OFF -Dbuild_tools=OFF \
    -Dpython-bindings=OFF
}

run_timed sources fetch_sources "libtorrent-rasterbar=$LIBTORRENT_VERSION"
run_timed libtorrent build_libtorrent
deps_finish
