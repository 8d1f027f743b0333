# Shell functions the engine benchmarks share (run_bench.sh, run_wine_bench.sh);
# sourced, never run. The caller sets work, results, maker, swarm, driver,
# tracker_port and webseed_port before it calls any of them.
# shellcheck shell=bash disable=SC2154

log() { echo "$*" | tee -a "$results"; }
now() { date +%s.%N; }
load_average() { cut -d ' ' -f 1 /proc/loadavg; }

# Runs a command under GNU time; "seconds user system rss_kb" of it land in $out.time.
timed() {
  local out=$1; shift
  /usr/bin/time -f '%e %U %S %M' -o "$out.time" "$@" >"$out.log" 2>&1 || true
}
# The last line: a killed program's file starts with "Command terminated by signal".
cpu_of() { tail -n 1 "$1.time" | awk '{printf "%.1f", $2 + $3}'; }
rss_mb_of() { tail -n 1 "$1.time" | awk '{printf "%.0f", $4 / 1024}'; }
ratio() {  # a b
  awk -v a="$1" -v b="$2" 'BEGIN {if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "-"}'
}

make_game() {  # name size_mib; prints the game's folder
  local dir=$work/$1
  if [[ ! -f $dir/game.torrent ]]; then
    "$maker" --payload "$dir/payload" --torrent "$dir/game.torrent" --mib "$2" \
      --tracker-port "$tracker_port" --webseed-port "$webseed_port" >/dev/null
  fi
  echo "$dir"
}

seeders_of() {  # variant
  case $1 in
    peers | peers+webseed) echo 2 ;;
    *) echo 0 ;;
  esac
}
start_swarm() {  # game_dir variant [seeders]
  local args=(--seeders "${3:-$(seeders_of "$2")}")
  [[ $2 == *webseed* ]] || args+=(--no-webseed)
  "$swarm" start "$work/swarm" "$1/game.torrent" "$1/payload" "${args[@]}" >/dev/null
}

# Each client function: game_dir run_dir; prints "seconds cpu rss_mb".
run_driver() {
  local out=$2/driver
  # DRIVER_OPTIONS: words, split on purpose.
  # shellcheck disable=SC2086
  timed "$out" "$driver" --folder "$2/driver-home" --save "$2/dl" --torrent "$1/game.torrent" \
    --exit-when-finished --quiet ${DRIVER_OPTIONS:-}
  local done_at
  done_at=$(awk '$2 == "finished" {print $1; exit}' "$out.log")
  echo "${done_at:-nan} $(cpu_of "$out") $(rss_mb_of "$out")"
}
run_aria2c() {
  local out=$2/aria2c start
  start=$(now)
  timed "$out" aria2c --no-conf --disable-ipv6=true --interface=127.0.0.1 --enable-dht=false \
    --enable-dht6=false --bt-enable-lpd=false --enable-peer-exchange=false --seed-time=0 \
    --file-allocation=none --bt-max-peers=0 --summary-interval=0 --console-log-level=warn \
    -d "$2/dl" "$1/game.torrent"
  echo "$(awk -v s="$start" -v e="$(now)" 'BEGIN {printf "%.1f", e - s}') $(cpu_of "$out") $(rss_mb_of "$out")"
}
