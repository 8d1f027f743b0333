#!/usr/bin/env bash
# Installs what is missing, checks the style, builds everything with the
# loopback network profile, and runs the whole suite inside a private network
# namespace (only loopback up) with its own X server; then builds the unit and
# engine suites with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them the same way. The cheap checks come first. Exits non-zero on any failure.
#
# Usage: tools/test.sh [ctest arguments...]   everything (what CI runs)
#        tools/test.sh --fast [ctest args...] format check, then the unit tests only
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BRAMBLE_TEST_BUILD_DIR:-$top/build/test}
asan_build=${BRAMBLE_ASAN_BUILD_DIR:-$top/build/asan}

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
    -DBRAMBLE_STATS_BASE_FROM_ENV=ON "$@"
}

in_namespace() {
  unshare --net --fork -- "$top/tools/in-namespace.sh" "$@"
}

"$top/tools/bootstrap.sh"
step "format check" "$top/tools/check-format.sh"
step "configure" configure "$build"

if ((fast)); then
  step "build unit suites" cmake --build "$build" --parallel "$(nproc)" --target suites_unit
  step "unit tests" in_namespace "$build" -L '^unit$' "$@"
  exit 0
fi

# Lint needs only the compile commands (and the header configure writes), so it
# runs before the build. It covers every layer below the window (about 80 files,
# some 8 CPU minutes); the GUI layer's 80-odd files under ui/ would add about 7
# more, which the CI time cannot spare. Its headers that the programs include
# are checked all the same; tools/check-tidy.sh build/test '^ui/' covers the rest.
step "clang-tidy" "$top/tools/check-tidy.sh" "$build" '^(base|app|engine|report|loader|tools)/'
step "build" cmake --build "$build" --parallel "$(nproc)"
step "tests" in_namespace "$build" "$@"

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
