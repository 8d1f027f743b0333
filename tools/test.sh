#!/usr/bin/env bash
# Installs what is missing, checks the style, builds everything with the
# loopback network profile, and runs the whole suite inside a private network
# namespace (only loopback up) with its own X server, and plays the first start
# in a Debian 13 root (tools/distro/run-trixie.sh); then builds the unit and
# engine suites with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them the same way. Then the Windows stage: the same tree cross-built with
# mingw-w64 and its suites run under Wine in the same kind of namespace. The
# cheap checks come first. Exits non-zero on any failure.
#
# Usage: tools/test.sh [ctest arguments...]   everything (what CI runs)
#        tools/test.sh --fast [ctest args...] format check, then the Linux unit tests only
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BRAMBLE_TEST_BUILD_DIR:-$top/build/test}
asan_build=${BRAMBLE_ASAN_BUILD_DIR:-$top/build/asan}
ship_build=${BRAMBLE_SHIP_BUILD_DIR:-$top/build/ship}
win_build=${BRAMBLE_WIN_BUILD_DIR:-$top/build/win}

fast=0
if [[ ${1:-} == --fast ]]; then
  fast=1
  shift
fi

# Runs one named step and prints how long it took.
step() {
  local name=$1 started=$SECONDS
  shift
  echo "test.sh: ${name}..."
  "$@"
  echo "test.sh: ${name} done in $((SECONDS - started)) s"
}

configure() {
  local dir=$1
  shift
  cmake -S "$top" -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRAMBLE_NETWORK_PROFILE=loopback \
    -DBRAMBLE_BUILD_TESTS=ON -DBRAMBLE_CRASH_ON_REQUEST=ON \
    -DBRAMBLE_STATS_BASE_FROM_ENV=ON "${launcher[@]}" "$@"
}

# The build a publisher makes (README, "A real deployment"): public profile,
# no test suites; only the file they hand out.
publisher_build() {
  cmake -S "$top" -B "$ship_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRAMBLE_NETWORK_PROFILE=public -DBRAMBLE_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
  cmake --build "$ship_build" --parallel "$(nproc)" --target thistle
}

# The Windows build: cross toolchain and the dependency cache of this machine;
# the skin's art generator and zippack come from the native build above.
windows_configure() {
  local deps
  deps=$("$top/tools/windows/build-deps.sh" --print-prefix)
  cmake -S "$top" -B "$win_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/mingw-w64-x86_64.cmake" -DBRAMBLE_WIN_DEPS="$deps" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLE_NETWORK_PROFILE=loopback \
    -DBRAMBLE_BUILD_TESTS=ON -DBRAMBLE_CRASH_ON_REQUEST=ON -DBRAMBLE_STATS_BASE_FROM_ENV=ON \
    -DBRAMBLE_HOST_TOOLS_DIR="$build" "${launcher[@]}"
}

in_namespace() {
  unshare --net --fork -- "$top/tools/in-namespace.sh" "$@"
}

"$top/tools/bootstrap.sh"
if ((!fast)); then "$top/tools/windows/bootstrap.sh"; fi

# ccache (outside the clone) lets the publisher's build below reuse what the test
# build compiled, and a later run on the same machine reuse both. Looked for
# after the bootstrap, which installs it: a fresh machine's first run fills the
# cache too.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the clone, so that another build folder, or a later clone
  # in another place, finds the same objects.
  export CCACHE_BASEDIR=$top CCACHE_NOHASHDIR=1
fi

step "format check" "$top/tools/check-format.sh"
step "configure" configure "$build"

if ((fast)); then
  step "build unit suites" cmake --build "$build" --parallel "$(nproc)" --target suites_unit
  step "unit tests" in_namespace "$build" -L '^unit$' "$@"
  exit 0
fi

step "build" cmake --build "$build" --parallel "$(nproc)"
step "publisher build" publisher_build
# Lint covers every program source, the window layer included; it runs after the
# build because the window sources include headers the build generates. Sources
# unchanged since a clean run are skipped (tools/check-tidy.sh), so only a fresh
# machine pays the whole analysis.
step "clang-tidy" "$top/tools/check-tidy.sh" "$build"
step "tests" in_namespace "$build" "$@"
# The first start on a newer distribution: the loader just built runs in a
# Debian 13 root holding only a player's desktop runtime. The root is made once
# per machine from Debian's archive (tools/distro/trixie-root.sh); a machine
# that cannot make it fails here and says why.
step "first start on Debian 13" "$top/tools/distro/run-trixie.sh" "$build"

# The sanitizer run: the unit and engine suites (and the programs they start)
# built with -fsanitize=address,undefined; any report fails its test.
# The options hold for the build too: it runs tools it has just built (the
# skin images).
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$top/tools/sanitizer/lsan.supp:print_suppressions=0
step "configure sanitizer build" configure "$asan_build" -DBRAMBLE_SANITIZE=ON
step "sanitizer build" cmake --build "$asan_build" --parallel "$(nproc)" \
  --target suites_unit suites_engine
step "sanitizer tests" in_namespace "$asan_build" -L '^(unit|engine)$'

# Fuzzing: every parser of outside input (the ZIP reader, the INI reader, the
# layout reader, the page bridge's frames) under libFuzzer with the sanitizers,
# 45 seconds each from the committed seed corpus; any finding fails the run.
step "fuzzing" "$top/tools/fuzz.sh" 45

# The Windows programs. The dependencies (OpenSSL, libtorrent, ...) are built
# from Debian's source packages once per machine into a cache outside the clone
# (the first run on a machine pays for that; later runs find it at once).
step "Windows dependencies" "$top/tools/windows/build-deps.sh"
step "configure Windows build" windows_configure
step "Windows build" cmake --build "$win_build" --parallel "$(nproc)"
step "clang-tidy (Windows)" "$top/tools/check-tidy.sh" "$win_build"
step "Windows tests" in_namespace "$win_build"
