#!/usr/bin/env bash
# The main job: builds the loader with the demo game's package (loopback profile)
# and runs it against a swarm on this machine. Until every piece of the demo is
# in place it builds what exists and runs the pieces that can run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BRAMBLE_DEMO_BUILD_DIR:-$top/build/demo}

"$top/tools/bootstrap.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAMBLE_NETWORK_PROFILE=loopback -DBRAMBLE_BUILD_TESTS=ON
cmake --build "$build" --parallel "$(nproc)" --target thistle swarm_run demo_click

if [[ -x "$top/tools/demo/run-demo.sh" ]]; then
  exec "$top/tools/demo/run-demo.sh" "$build"
fi
echo "demo: built everything in $build; the full demo scene is not assembled yet"
