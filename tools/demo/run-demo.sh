#!/usr/bin/env bash
# The demo scene, run by tools/demo.sh after the build: a swarm seeding the demo
# game, a statistics sink that prints every report, and the publisher's page, all
# on 127.0.0.1 inside a private network namespace; then thistle as a player runs
# it. With a display the player clicks; without one an Xvfb server is started,
# "开始安装" and "开始游戏" are clicked for the player and each page is saved as
# a screenshot. Everything started here is stopped at the end.
#   run-demo.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)

if [[ "${BRAMBLE_DEMO_IN_NAMESPACE:-}" != 1 ]]; then
  export BRAMBLE_DEMO_IN_NAMESPACE=1
  exec unshare --net --fork -- "$0" "$build"
fi
ip link set lo up

out=${BRAMBLE_DEMO_OUT:-$(mktemp -d /tmp/bramble-demo-XXXXXX)}
mkdir -p "$out"
scene_tag=demo
# shellcheck source=tools/demo/scene.sh
source "$top/tools/demo/scene.sh"
trap scene_cleanup EXIT

# Each of the swarm's seeders held to a rate that lets a person watch the
# progress for a while.
scene_start_services "${BRAMBLE_DEMO_RATE:-3145728}"
scene_player_env

headless=0
if [[ -z "${DISPLAY:-}" ]]; then
  headless=1
  scene_start_xvfb
fi

scene_run_thistle
if ((headless)); then
  scene_play_headless
else
  scene_say "the window is open: choose a folder, click 开始安装, and 开始游戏 at the end"
fi
scene_wait_bramble 3600

scene_summary
((headless)) && scene_say "screenshots:        $out/screenshots"
scene_say "everything is in $out"
