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
pids=()
cleanup() {
  "$top/tests/support/swarm/start_swarm.sh" stop "$out/swarm" 2>/dev/null || true
  pkill -f "$out/data/kestrane/downloader/vrel/bramble" 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
say() { printf 'demo: %s\n' "$*"; }

# The publisher's page and the statistics sink on the addresses the build names.
python3 -m http.server 18082 --bind 127.0.0.1 --directory "$top/tools/demo/site" \
  >"$out/page.log" 2>&1 &
pids+=($!)
python3 "$top/tests/support/http/http_recorder.py" --port 18080 --record "$out/stats.jsonl" \
  --print >"$out/stats.log" 2>&1 &
pids+=($!)

# The swarm: tracker, two seeders and the web seed of the demo game, each held
# to a rate that lets a person watch the progress for a while.
rate=${BRAMBLE_DEMO_RATE:-3145728}
say "starting the swarm (opentracker, 2 aria2c seeders, nginx web seed; $((rate / 1048576)) MiB/s each)"
SWARM_RUN="$build/tests/support/swarm/swarm_run" "$top/tests/support/swarm/start_swarm.sh" \
  start "$out/swarm" "$build/demo/download.torrent" "$build/demo/payload" --seeders 2 \
  --seeder-limit "$rate" --webseed-limit "$rate" >/dev/null

export XDG_DATA_HOME="$out/data" HOME="$out/home"
unset XDG_CONFIG_HOME
mkdir -p "$HOME/Desktop"
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory

headless=0
if [[ -z "${DISPLAY:-}" ]]; then
  headless=1
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >"$out/xvfb.log" 2>&1 &
  pids+=($!)
  read -r number <"$fifo"; rm -f "$fifo"
  export DISPLAY=:$number
fi

say "running thistle (unpacks into $XDG_DATA_HOME/kestrane/downloader/vrel and starts bramble)"
"$build/loader/thistle" >"$out/thistle.log"
vrel="$XDG_DATA_HOME/kestrane/downloader/vrel"
skin="$vrel/downloader.skin"
click=("$build/tools/demo/demo_click")
game_folder() { find "$HOME/GameDownload" -mindepth 1 -maxdepth 1 -type d | head -n 1; }
bramble_running() { pgrep -f "$vrel/bramble" >/dev/null; }

if ((headless)); then
  shots="$out/screenshots"; mkdir -p "$shots"
  "${click[@]}" wait DownLoader 60
  sleep 3  # the page's first paint
  import -window root "$shots/1-start.png"
  say "clicking 开始安装"
  "${click[@]}" click "$skin" downloader.xml DownLoader btnStart
  sleep 4
  import -window root "$shots/2-downloading.png"
  for _ in $(seq 1 600); do grep -q 'eventType=finish' "$out/stats.log" 2>/dev/null && break; sleep 0.5; done
  sleep 1
  import -window root "$shots/3-finished.png"
  say "clicking 开始游戏"
  "${click[@]}" click "$skin" downloader.xml DownLoader btnInstall
  for _ in $(seq 1 60); do [[ -f "$(game_folder)/launched.txt" ]] && break; sleep 0.5; done
else
  say "the window is open: choose a folder, click 开始安装, and 开始游戏 at the end"
fi
for _ in $(seq 1 3600); do bramble_running || break; sleep 0.5; done

game=$(game_folder)
echo
say "game folder:        $game"
say "game started:       $(cat "$game/launched.txt" 2>/dev/null | tail -n 1 || echo no)"
say "desktop launcher:   $(ls "$HOME/Desktop" 2>/dev/null | tr '\n' ' ')"
say "downloader folder:  $vrel (logs/, dl.ini, resume data *.cfg)"
say "usage reports received by the statistics sink:"
grep -o 'eventType=[a-z]*&[^ "]*' "$out/stats.log" | sed 's/^/  /' || true
((headless)) && say "screenshots:        $out/screenshots"
say "everything is in $out"
