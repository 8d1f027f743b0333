#!/usr/bin/env bash
# Two builds of bt_driver against each other on one swarm variant, in rounds
# whose order rotates (A B, B A, ...), so that a loaded machine's drift hits
# both alike. Each run starts from a dropped page cache. Per run: seconds to
# "finished", seconds to the process end (the last resume data written, the
# session closed), CPU seconds and peak RSS. Runs in its own network namespace.
#
#   bench/engine/paired_drivers.sh --a DRIVER --b DRIVER [--label-a X] [--label-b Y]
#                                  [--mib N] [--rounds N] [--variant peers|peers+webseed|webseed]
#                                  [--build DIR] [--work DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)

if [[ -z ${BENCH_IN_NAMESPACE:-} ]]; then
  exec unshare --net --fork -- env BENCH_IN_NAMESPACE=1 bash "$0" "$@"
fi
ip link set lo up

a="" b="" label_a=A label_b=B mib=1024 rounds=3 variant=peers+webseed build=$top/build/test work=""
while (($#)); do
  case $1 in
    --a) a=$2; shift ;;
    --b) b=$2; shift ;;
    --label-a) label_a=$2; shift ;;
    --label-b) label_b=$2; shift ;;
    --mib) mib=$2; shift ;;
    --rounds) rounds=$2; shift ;;
    --variant) variant=$2; shift ;;
    --build) build=$2; shift ;;
    --work) work=$2; shift ;;
    *) echo "paired_drivers: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
[[ -x $a && -x $b ]] || { echo "paired_drivers: --a and --b must name bt_driver builds" >&2; exit 2; }
[[ -n $work ]] || work=$(mktemp -d /tmp/bramble-paired-XXXXXX)
mkdir -p "$work"
maker=$build/tools/demo_game/make_demo_game
export SWARM_RUN=$build/tests/support/swarm/swarm_run
swarm=$top/tests/support/swarm/start_swarm.sh
tracker_port=16999 webseed_port=18099
results=$work/results.txt
: >"$results"
log() { echo "$*" | tee -a "$results"; }

game=$work/game-$mib
if [[ ! -f $game/game.torrent ]]; then
  "$maker" --payload "$game/payload" --torrent "$game/game.torrent" --mib "$mib" \
    --tracker-port $tracker_port --webseed-port $webseed_port >/dev/null
fi
case $variant in
  peers) swarm_args=(--seeders 2 --no-webseed) ;;
  peers+webseed) swarm_args=(--seeders 2) ;;
  webseed) swarm_args=(--seeders 0) ;;
  *) echo "paired_drivers: unknown variant $variant" >&2; exit 2 ;;
esac

run_one() {  # label driver round
  local run=$work/run-$1-$3 out
  rm -rf "$run"; mkdir -p "$run"; out=$run/driver
  "$swarm" start "$work/swarm" "$game/game.torrent" "$game/payload" "${swarm_args[@]}" >/dev/null
  sync; echo 3 >/proc/sys/vm/drop_caches
  /usr/bin/time -f '%e %U %S %M' -o "$out.time" "$2" --folder "$run/home" --save "$run/dl" \
    --torrent "$game/game.torrent" --exit-when-finished --quiet >"$out.log" 2>&1 || true
  "$swarm" stop "$work/swarm"; rm -rf "$work/swarm"
  local finished
  finished=$(awk '$2 == "finished" {print $1; exit}' "$out.log")
  log "$(tail -n 1 "$out.time" | awk -v l="$1" -v r="$3" -v f="${finished:-nan}" -v v="$variant" \
    '{printf "%-10s round %d  %-14s finished %6s s  ended %6.1f s  cpu %5.1f s  rss %5.0f MB\n", l, r, v, f, $1, $2 + $3, $4 / 1024}')"
  rm -rf "$run/dl"
}

log "# paired bt_driver runs $(date -u +%FT%TZ), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), ${mib} MiB, $variant"
log "# A = $label_a ($a)"
log "# B = $label_b ($b)"
for ((round = 1; round <= rounds; round++)); do
  if ((round % 2)); then
    run_one "$label_a" "$a" "$round"; run_one "$label_b" "$b" "$round"
  else
    run_one "$label_b" "$b" "$round"; run_one "$label_a" "$a" "$round"
  fi
done
log "# results in $results"
