# shellcheck shell=bash disable=SC2154  # top, build, out, scene_tag: set by the sourcing script
# The pieces of the demo scene, sourced (not run) by tools/demo/run-demo.sh,
# which plays it on this machine, and tools/distro/run-trixie.sh, which plays
# it with thistle inside another distribution's root. Both run them inside a
# private network namespace with only loopback up.
#
# The sourcing script sets, before calling anything here:
#   top    the clone          build  the build folder (thistle, swarm_run, demo_click)
#   out    the output folder  scene_tag  the prefix of every line printed
# and may set scene_thistle, the command that starts thistle (default: the
# build's thistle on this machine).

scene_pids=()
scene_thistle=()

scene_say() { printf '%s: %s\n' "$scene_tag" "$*"; }

# Stops everything the scene started; the sourcing script traps EXIT with it.
scene_cleanup() {
  "$top/tests/support/swarm/start_swarm.sh" stop "$out/swarm" 2>/dev/null || true
  pkill -f "$out/data/kestrane/downloader/vrel/+bramble" 2>/dev/null || true
  local pid
  for pid in "${scene_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

# The publisher's page and the statistics sink on the addresses the build
# names, and the swarm: tracker, two seeders and the web seed of the demo game,
# each held to RATE bytes/s.
scene_start_services() {
  local rate=$1
  python3 -m http.server 18082 --bind 127.0.0.1 --directory "$top/tools/demo/site" \
    >"$out/page.log" 2>&1 &
  scene_pids+=($!)
  python3 "$top/tests/support/http/http_recorder.py" --port 18080 --record "$out/stats.jsonl" \
    --print >"$out/stats.log" 2>&1 &
  scene_pids+=($!)

  scene_say "starting the swarm (opentracker, 2 aria2c seeders, nginx web seed; $((rate / 1048576)) MiB/s each)"
  SWARM_RUN="$build/tests/support/swarm/swarm_run" "$top/tests/support/swarm/start_swarm.sh" \
    start "$out/swarm" "$build/demo/download.torrent" "$build/demo/payload" --seeders 2 \
    --seeder-limit "$rate" --webseed-limit "$rate" >/dev/null
}

# A private X server for a machine without a display; sets DISPLAY.
scene_start_xvfb() {
  local fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >"$out/xvfb.log" 2>&1 &
  scene_pids+=($!)
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=:$number
}

# The player: a fresh data folder and home with a desktop.
scene_player_env() {
  export XDG_DATA_HOME="$out/data" HOME="$out/home"
  unset XDG_CONFIG_HOME
  mkdir -p "$HOME/Desktop"
  export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
  scene_vrel="$XDG_DATA_HOME/kestrane/downloader/vrel"
}

scene_run_thistle() {
  scene_say "running thistle (unpacks into $scene_vrel and starts bramble)"
  if ((${#scene_thistle[@]})); then
    "${scene_thistle[@]}" >"$out/thistle.log" 2>&1
  else
    "$build/loader/thistle" >"$out/thistle.log"
  fi
}

scene_game_folder() { find "$HOME/GameDownload" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n 1; }
# The loader starts bramble as ".../vrel//bramble".
scene_bramble_pid() { pgrep -f "$scene_vrel/+bramble" | head -n 1; }
scene_bramble_running() { [[ -n "$(scene_bramble_pid)" ]]; }

# Plays the player's part on the private X server: waits for the window,
# clicks "开始安装", waits for the finish report, clicks "开始游戏" and waits for
# the game to start, saving a screenshot of each page in $out/screenshots.
# A step that times out is left for the caller's checks to find.
scene_play_headless() {
  local shots="$out/screenshots" skin="$scene_vrel/downloader.skin"
  local click=("$build/tools/demo/demo_click")
  mkdir -p "$shots"
  "${click[@]}" wait DownLoader 60 || return 1
  sleep 3 # the page's first paint
  import -window root "$shots/1-start.png"
  scene_say "clicking 开始安装"
  "${click[@]}" click "$skin" downloader.xml DownLoader btnStart || return 1
  sleep 4
  import -window root "$shots/2-downloading.png"
  for _ in $(seq 1 600); do grep -q 'eventType=finish' "$out/stats.log" 2>/dev/null && break; sleep 0.5; done
  sleep 1
  import -window root "$shots/3-finished.png"
  scene_say "clicking 开始游戏"
  "${click[@]}" click "$skin" downloader.xml DownLoader btnInstall || return 1
  for _ in $(seq 1 60); do [[ -f "$(scene_game_folder)/launched.txt" ]] && break; sleep 0.5; done
}

# Waits (up to LIMIT half-seconds) for bramble to end.
scene_wait_bramble() {
  local limit=$1
  for _ in $(seq 1 "$limit"); do scene_bramble_running || break; sleep 0.5; done
}

scene_summary() {
  local game
  game=$(scene_game_folder)
  echo
  scene_say "game folder:        $game"
  scene_say "game started:       $(tail -n 1 "$game/launched.txt" 2>/dev/null || echo no)"
  scene_say "desktop launcher:   $(ls "$HOME/Desktop" 2>/dev/null | tr '\n' ' ')"
  scene_say "downloader folder:  $scene_vrel (logs/, dl.ini, resume data *.cfg)"
  scene_say "usage reports received by the statistics sink:"
  grep -o 'eventType=[a-z]*&[^ "]*' "$out/stats.log" | sed 's/^/  /' || true
}
