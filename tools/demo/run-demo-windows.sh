#!/usr/bin/env bash
# The demo scene on Windows, under Wine: the same swarm and statistics sink on
# 127.0.0.1 inside a private network namespace, with its own X server; the
# player's part (开始安装, 开始游戏) is played and checked by the Windows
# end-to-end script, which saves a screenshot of each step.
#   run-demo-windows.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR
set -euo pipefail
win_build=$(cd "${1:?Windows build folder}" && pwd)
build=$(cd "${2:?native build folder}" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
out=${BRAMBLE_DEMO_OUT:-$(mktemp -d /tmp/bramble-demo-windows-XXXXXX)}
mkdir -p "$out"

echo "demo: thistle.exe under Wine; screenshots go to $out/screenshots"
# Each seed held to 3 MiB/s, so a person can watch the progress.
# shellcheck disable=SC2016  # expanded inside the namespace
unshare --net --fork -- "$top/tools/in-namespace.sh" "$win_build" --run \
  bash -c 'python3 "$0/tests/e2e/downloader_win32_e2e.py" --wine "$BRAMBLE_WINE" \
    --thistle "$1/loader/thistle.exe" --host-build "$2" --demo "$1/demo" \
    --rate "${BRAMBLE_DEMO_RATE:-3145728}" --shots "$3/screenshots" --finish-limit 900' \
  "$top" "$win_build" "$build" "$out"
echo "demo: everything is in $out"
