#!/usr/bin/env bash
# Builds the Windows x86-64 dependencies once per machine into a cache outside the clone:
# static libraries and headers of OpenSSL, libtorrent-rasterbar, zlib, minizip, pugixml
# and GoogleTest, plus a link to Debian's Boost headers (libtorrent needs no Boost library).
#
# The sources are Debian's source packages at pinned versions, fetched with `apt-get source`,
# which checks them against the signed archive. How the cache is named, stamped and put in
# place: tools/deps/cache.sh.
#
#   tools/windows/build-deps.sh                 build if needed, print the prefix last
#   tools/windows/build-deps.sh --print-prefix  print the prefix for this machine, build nothing
#   tools/windows/build-deps.sh --print-key     print the cache key
#
# BRAMBLE_WIN_DEPS_ROOT overrides the cache's parent folder (default
# /var/cache/bramble/windows-deps); BRAMBLE_WIN_DEPS_JOBS the parallel jobs (default 2).
set -euo pipefail

# Bump when the way the libraries are built changes, so machines build a fresh cache.
readonly RECIPE=1

readonly OPENSSL_VERSION=3.0.20-1~deb12u2
readonly LIBTORRENT_VERSION=2.0.8-1
readonly ZLIB_VERSION=1:1.2.13.dfsg-1
readonly PUGIXML_VERSION=1.13-0.2
# Installed as binary packages: their sources are read from /usr.
readonly GOOGLETEST_VERSION=1.12.1-0.2
readonly BOOST_DEV_VERSION=1.74.0.3

readonly TRIPLET=x86_64-w64-mingw32
readonly CC_NAME=$TRIPLET-gcc-posix
readonly CXX_NAME=$TRIPLET-g++-posix

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
toolchain=$repo/cmake/toolchains/mingw-w64-x86_64.cmake
deps_name=build-deps
# shellcheck source=../deps/cache.sh
source "$repo/tools/deps/cache.sh"
cache_root=${BRAMBLE_WIN_DEPS_ROOT:-/var/cache/bramble/windows-deps}
jobs=${BRAMBLE_WIN_DEPS_JOBS:-2}

command -v "$CXX_NAME" >/dev/null || die "$CXX_NAME missing; run tools/windows/bootstrap.sh"
require_pins googletest=$GOOGLETEST_VERSION libboost-dev=$BOOST_DEV_VERSION

manifest() {
  echo "recipe $RECIPE"
  echo "openssl $OPENSSL_VERSION"
  echo "libtorrent-rasterbar $LIBTORRENT_VERSION"
  echo "zlib $ZLIB_VERSION"
  echo "pugixml $PUGIXML_VERSION"
  echo "googletest $GOOGLETEST_VERSION"
  echo "libboost-dev $BOOST_DEV_VERSION"
  "$CXX_NAME" --version | head -n1
  # The compiler's version line does not tell the Debian revision, the CRT or the assembler.
  local p
  for p in g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64; do
    echo "$p $(installed_version "$p")"
  done
}

key="lt${LIBTORRENT_VERSION%-*}-ossl${OPENSSL_VERSION%%-*}-$(manifest | sha256sum | cut -c1-12)"
deps_start "$@"

export PATH
export CC=$CC_NAME CXX=$CXX_NAME
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS PKG_CONFIG_PATH
optflags="-O2 -DNDEBUG"

cmake_toolchain=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBRAMBLE_WIN_DEPS="$stage")

# A plain static library from C files; zlib's Debian source carries no Windows makefile.
c_archive() {
  local out=$1 incl=$2
  shift 2
  local objs=() f
  for f in "$@"; do
    "$CC" $optflags -I"$incl" -c "$f" -o "${f%.c}.o"
    objs+=("${f%.c}.o")
  done
  $TRIPLET-ar rcs "$out" "${objs[@]}"
}

build_zlib() {
  local s
  s=$(srcdir zlib)
  (
    cd "$s"
    c_archive "$stage/lib/libz.a" . adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c \
      gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
    install -m644 zlib.h zconf.h "$stage/include/"
    local v
    v=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' zlib.h)
    cat >"$stage/lib/pkgconfig/zlib.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: $v
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
PC
  )
}

build_minizip() {
  local s
  s=$(srcdir zlib)/contrib/minizip
  (
    cd "$s"
    c_archive "$stage/lib/libminizip.a" "$stage/include" ioapi.c unzip.c zip.c mztools.c iowin32.c
    mkdir -p "$stage/include/minizip"
    install -m644 crypt.h ioapi.h mztools.h unzip.h zip.h iowin32.h "$stage/include/minizip/"
    cat >"$stage/lib/pkgconfig/minizip.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include/minizip

Name: minizip
Description: Minizip zip file manipulation library
Version: 1.2.13
Requires: zlib
Libs: -L\${libdir} -lminizip
Cflags: -I\${includedir}
PC
  )
}

build_pugixml() {
  cmake_dep pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
}

build_googletest() {
  # Win32 threading inside GoogleTest; its pthread path does not suit mingw.
  cmake_dep googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
    -Dgtest_disable_pthreads=ON
}

build_openssl() {
  local s
  s=$(srcdir openssl)
  (
    cd "$s"
    # CC names the compiler after the prefix: x86_64-w64-mingw32-gcc-posix.
    CC=gcc-posix ./Configure mingw64 --cross-compile-prefix=$TRIPLET- no-shared no-tests \
      --prefix="$prefix" --openssldir="$prefix/ssl" --libdir=lib -DNDEBUG \
      >"$work/build/openssl.configure.log" 2>&1 || {
      tail -n 40 "$work/build/openssl.configure.log" >&2
      return 1
    }
    # The libraries only: the command-line tool would be a Windows program nobody here runs.
    make -j "$jobs" build_libs >"$work/build/openssl.log" 2>&1 || {
      tail -n 60 "$work/build/openssl.log" >&2
      return 1
    }
    make install_dev DESTDIR="$work/root" >>"$work/build/openssl.log" 2>&1
  )
}

build_libtorrent() {
  # Boost is header-only for libtorrent 2.0; only Debian's headers, never /usr/include itself.
  ln -sfn /usr/include/boost "$stage/include/boost"
  cmake_dep libtorrent "$(srcdir libtorrent-rasterbar)" \
    -DCMAKE_CXX_STANDARD=17 -Dencryption=ON -Ddht=ON -Dbuild_tests=OFF -Dbuild_examples=OFF \
    -Dbuild_tools=OFF -Dpython-bindings=OFF -DOPENSSL_ROOT_DIR="$stage"
}

run_timed sources fetch_sources "openssl=$OPENSSL_VERSION" "libtorrent-rasterbar=$LIBTORRENT_VERSION" \
  "zlib=$ZLIB_VERSION" "pugixml=$PUGIXML_VERSION"
run_timed zlib build_zlib
run_timed minizip build_minizip
run_timed pugixml build_pugixml
run_timed googletest build_googletest
run_timed openssl build_openssl
run_timed libtorrent build_libtorrent

deps_finish
