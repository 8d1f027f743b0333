#!/usr/bin/env bash
# Installs what is missing, builds everything with the loopback network profile,
# and runs the whole suite inside a private network namespace (only loopback up)
# with its own X server. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BRAMBLE_TEST_BUILD_DIR:-$top/build/test}

"$top/tools/bootstrap.sh"

cmake -S "$top" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAMBLE_NETWORK_PROFILE=loopback \
  -DBRAMBLE_BUILD_TESTS=ON -DBRAMBLE_CRASH_ON_REQUEST=ON \
  -DBRAMBLE_STATS_BASE_FROM_ENV=ON
cmake --build "$build" --parallel "$(nproc)"

exec unshare --net --fork -- "$top/tools/in-namespace.sh" "$build" "$@"
