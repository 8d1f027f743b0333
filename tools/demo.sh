#!/usr/bin/env bash
# The main job: builds the loader with the demo game's package (loopback profile)
# and plays the whole scene on this machine (tools/demo/run-demo.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BRAMBLE_DEMO_BUILD_DIR:-$top/build/demo}

"$top/tools/bootstrap.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAMBLE_NETWORK_PROFILE=loopback -DBRAMBLE_BUILD_TESTS=ON
cmake --build "$build" --parallel "$(nproc)" --target thistle swarm_run demo_click

exec "$top/tools/demo/run-demo.sh" "$build"
