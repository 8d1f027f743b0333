#!/usr/bin/env bash
# The engine on Windows against the engine on Linux: bt_driver.exe under Wine,
# the native bt_driver and aria2c download the same generated game from the
# same loopback swarm (opentracker, two aria2c seeders, nginx web seed), one
# after the other, with the page cache dropped before each. Per client: time
# to "finished" (aria2c: to its end), CPU seconds (for Wine: the program's
# process plus what the wineserver spent meanwhile) and both per GiB; then the
# ratios Wine / native and Wine / aria2c, which is what a regression moves.
# Runs in its own network namespace.
#
#   bench/engine/run_wine_bench.sh [--mib N] [--build DIR] [--win-build DIR] [--work DIR]
#                                  [--variants "peers peers+webseed webseed"]
# Defaults: 1024 MiB, build/dev (native driver, make_demo_game, swarm_run), build/win.
# DRIVER_OPTIONS and WINE_DRIVER_OPTIONS add bt_driver options (e.g. --mmap) to either.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)

if [[ -z ${BENCH_IN_NAMESPACE:-} ]]; then
  exec unshare --net --fork -- env BENCH_IN_NAMESPACE=1 bash "$0" "$@"
fi
ip link set lo up

mib=1024 build=$top/build/dev win_build=$top/build/win work="" variants="peers peers+webseed webseed"
while (($#)); do
  case $1 in
    --mib) mib=$2; shift ;;
    --build) build=$2; shift ;;
    --win-build) win_build=$2; shift ;;
    --work) work=$2; shift ;;
    --variants) variants=$2; shift ;;
    *) echo "run_wine_bench: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
build=$(cd "$build" && pwd) win_build=$(cd "$win_build" && pwd)
[[ -n $work ]] || work=$(mktemp -d /tmp/bramble-winbench-XXXXXX)
mkdir -p "$work"
driver=$build/tools/bt_driver/bt_driver
driver_exe=$win_build/tools/bt_driver/bt_driver.exe
maker=$build/tools/demo_game/make_demo_game
export SWARM_RUN=$build/tests/support/swarm/swarm_run
swarm=$top/tests/support/swarm/start_swarm.sh
for program in "$driver" "$driver_exe" "$maker" "$SWARM_RUN"; do
  [[ -x $program || -f $program ]] || { echo "run_wine_bench: $program is missing" >&2; exit 2; }
done
results=$work/results.txt
: >"$results"
tracker_port=16998 webseed_port=18098

# shellcheck source=bench/engine/bench_lib.sh
source "$top/bench/engine/bench_lib.sh"

# shellcheck source=tools/windows/wine-env.sh
source "$top/tools/windows/wine-env.sh"
# A prefix of the run's own: the test runs of the build may use theirs meanwhile.
mkdir -p "$work/wine"
bramble_wine_start "$work/wine"
trap 'bramble_wine_stop' EXIT
# The wineserver of this prefix: its CPU belongs to the program it serves.
wineserver_pid=""
for pid in $(pgrep wineserver); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
    wineserver_pid=$pid
  fi
done

drop_caches() { sync; echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || true; }
windows_path() { echo "Z:${1//\//\\}"; }
# CPU seconds a process has used so far (user + system), from /proc.
cpu_so_far() {
  [[ -n $1 && -r /proc/$1/stat ]] || { echo 0; return; }
  awk -v hz="$(getconf CLK_TCK)" '{print ($14 + $15) / hz}' "/proc/$1/stat"
}

stop_swarm() { "$swarm" stop "$work/swarm"; rm -rf "$work/swarm"; }

# Each prints "seconds cpu" (the others: bench_lib.sh).
run_wine() {  # game run
  local out=$2/wine before after
  before=$(cpu_so_far "$wineserver_pid")
  timed "$out" "$BRAMBLE_WINE" "$driver_exe" --folder "$(windows_path "$2/home")" \
    --save "$(windows_path "$2/dl")" --torrent "$(windows_path "$1/game.torrent")" \
    --exit-when-finished --quiet ${WINE_DRIVER_OPTIONS:-}
  after=$(cpu_so_far "$wineserver_pid")
  # A Windows console program ends its lines with \r\n.
  echo "$(tr -d '\r' <"$out.log" | awk '$2 == "finished" {print $1; exit}')" \
    "$(awk -v c="$(cpu_of "$out")" -v a="$after" -v b="$before" 'BEGIN {printf "%.1f", c + a - b}')"
}
same_bytes() {  # game run
  (cd "$1/payload" && find . -type f -print0 | sort -z | xargs -0 cat | sha1sum | cut -c1-40) >"$2/want"
  (cd "$2/dl" && find . -type f -print0 | sort -z | xargs -0 cat | sha1sum | cut -c1-40) >"$2/got"
  cmp -s "$2/want" "$2/got" && echo "bytes equal" || echo "BYTES DIFFER"
}
per_gib() { awk -v v="$1" -v m="$mib" 'BEGIN {if (v + 0 > 0) printf "%.1f", v * 1024 / m; else print "-"}'; }

log "# engine under Wine $(date -u +%FT%TZ), $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg), torrent ${mib} MiB, work $work"
log "# $(wine64 --version 2>/dev/null || "$BRAMBLE_WINE" --version), tree $(git -C "$top" rev-parse --short HEAD)"
game=$(make_game "game-$mib" "$mib")
for variant in $variants; do
  declare -A seconds=() cpus=()
  for client in driver wine aria2c; do
    run=$work/run-$variant-$client
    rm -rf "$run"; mkdir -p "$run"
    start_swarm "$game" "$variant"
    drop_caches
    read -r s cpu _ <<<"$(run_$client "$game" "$run")"
    stop_swarm
    seconds[$client]=$s cpus[$client]=$cpu
    log "$(printf '%-14s %-7s %7s s %7s s/GiB  cpu %6s s %6s s/GiB  load %s  %s' "$variant" "$client" \
      "$s" "$(per_gib "$s")" "$cpu" "$(per_gib "$cpu")" "$(load_average)" "$(same_bytes "$game" "$run")")"
    rm -rf "$run/dl"
  done
  log "$(printf '%-14s wine/native: time %s cpu %s   wine/aria2c: time %s cpu %s   native/aria2c: time %s cpu %s' \
    "$variant" "$(ratio "${seconds[wine]}" "${seconds[driver]}")" "$(ratio "${cpus[wine]}" "${cpus[driver]}")" \
    "$(ratio "${seconds[wine]}" "${seconds[aria2c]}")" "$(ratio "${cpus[wine]}" "${cpus[aria2c]}")" \
    "$(ratio "${seconds[driver]}" "${seconds[aria2c]}")" "$(ratio "${cpus[driver]}" "${cpus[aria2c]}")")"
done
log "# results in $results"
