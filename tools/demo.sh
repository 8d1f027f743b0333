#!/usr/bin/env bash
# The main job: builds the loader with the demo game's package (loopback profile)
# and plays the whole scene on this machine (tools/demo/run-demo.sh).
#   tools/demo.sh             the Linux programs
#   tools/demo.sh --windows   thistle.exe and bramble.exe, cross-built, under Wine
#                             (tools/demo/run-demo-windows.sh)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BRAMBLE_DEMO_BUILD_DIR:-$top/build/demo}
windows=0
[[ ${1:-} == --windows ]] && windows=1

"$top/tools/bootstrap.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAMBLE_NETWORK_PROFILE=loopback -DBRAMBLE_BUILD_TESTS=ON
if ((!windows)); then
  cmake --build "$build" --parallel "$(nproc)" --target thistle swarm_run demo_click
  exec "$top/tools/demo/run-demo.sh" "$build"
fi

# The Windows build takes the native build's tools (the skin's art, zippack,
# the demo game) and the dependency cache of this machine.
win_build=${BRAMBLE_DEMO_WINDOWS_BUILD_DIR:-$top/build/demo-win}
cmake --build "$build" --parallel "$(nproc)" --target swarm_run demo_click skin_images zippack \
  make_demo_game
"$top/tools/windows/bootstrap.sh"
"$top/tools/windows/build-deps.sh"
cmake -S "$top" -B "$win_build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DBRAMBLE_WIN_DEPS="$("$top/tools/windows/build-deps.sh" --print-prefix)" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLE_NETWORK_PROFILE=loopback \
  -DBRAMBLE_BUILD_TESTS=OFF -DBRAMBLE_HOST_TOOLS_DIR="$build"
cmake --build "$win_build" --parallel "$(nproc)" --target thistle
exec "$top/tools/demo/run-demo-windows.sh" "$win_build" "$build"
