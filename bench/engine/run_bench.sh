#!/usr/bin/env bash
# Engine benchmark on one generated game torrent: bt_driver (our engine), aria2c
# and transmission-cli download from the same local swarm (peers only, peers
# plus web seed, web seed only), bare and over a rate-shaped loopback; then a
# full hash check (bt_driver, transmission-cli, sha1sum) and the machine's
# limits (loopback TCP, disk write, SHA-1). Each line gives CPU seconds per GiB;
# the driver's peak RSS is held against its 150 MB budget. Runs in its own
# network namespace.
#
#   bench/engine/run_bench.sh [--mib N] [--shaped-mib N] [--build DIR] [--work DIR]
#                             [--drop-caches] [--skip-shaped] [--skip-transmission]
#                             [--variants "peers peers+webseed webseed"]
#                             [--clients "driver aria2c transmission"] [--restart]
# Defaults: 1024 MiB, shaped 256 MiB, build dir build/engine, every variant and
# client. --restart adds a restart halfway through a peers + web seed download:
# the resume file's size, how long the second start takes to download again and
# whether it checked files first.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)

if [[ -z ${BENCH_IN_NAMESPACE:-} ]]; then
  exec unshare --net --fork -- env BENCH_IN_NAMESPACE=1 bash "$0" "$@"
fi
ip link set lo up

mib=1024 shaped_mib=256 build=$top/build/engine work="" drop=0 shaped=1 transmission=1 restart=0
variants="peers peers+webseed webseed" download_clients="driver aria2c transmission"
while (($#)); do
  case $1 in
    --mib) mib=$2; shift ;;
    --shaped-mib) shaped_mib=$2; shift ;;
    --build) build=$2; shift ;;
    --work) work=$2; shift ;;
    --drop-caches) drop=1 ;;
    --skip-shaped) shaped=0 ;;
    --skip-transmission) transmission=0 ;;
    --variants) variants=$2; shift ;;
    --clients) download_clients=$2; shift ;;
    --restart) restart=1 ;;
    *) echo "run_bench: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
[[ -n $work ]] || work=$(mktemp -d /tmp/bramble-bench-XXXXXX)
mkdir -p "$work"
driver=$build/tools/bt_driver/bt_driver
maker=$build/tools/demo_game/make_demo_game
export SWARM_RUN=$build/tests/support/swarm/swarm_run
swarm=$top/tests/support/swarm/start_swarm.sh
results=$work/results.txt
: >"$results"
tracker_port=16999 webseed_port=18099

# shellcheck source=bench/engine/bench_lib.sh
source "$top/bench/engine/bench_lib.sh"
drop_caches() { if ((drop)); then sync; echo 3 >/proc/sys/vm/drop_caches; fi; }

# Seeders that join after the client announced: they learn its address from
# the tracker and dial it (for transmission-cli, see run_transmission).
start_late_seeders() {  # game_dir count
  "$swarm" start "$work/late-seeders" "$1/game.torrent" "$1/payload" --seeders "$2" \
    --no-tracker --no-webseed >/dev/null
}
stop_swarm() {
  "$swarm" stop "$work/late-seeders"
  "$swarm" stop "$work/swarm"
  rm -rf "$work/swarm" "$work/late-seeders"
}

# Leechers the tracker knows of (scrape "incomplete").
tracker_leechers() {
  local hash
  hash=$(awk '{for (i = 1; i <= NF; i++) if ($i ~ /^infohash=/) print substr($i, 10)}' \
    "$work/swarm/swarm.out" | sed 's/../%&/g')
  curl -s --noproxy '*' --max-time 2 "http://127.0.0.1:$tracker_port/scrape?info_hash=$hash" |
    grep -aoE 'incompletei[0-9]+e' | grep -oE '[0-9]+' || echo 0
}

# transmission-cli seeds forever: watch for "Seeding" and end it there.
# It drops every peer address in 127.0.0.0/8 a tracker hands it (it treats
# loopback as a "martian" address), so on this swarm it never dials the
# seeders; it does take connections they open. With LATE_SEEDERS=N the swarm
# was started without seeders and N seeders join once the tracker lists
# transmission-cli as a leecher: they get its address and dial it. The clock
# runs from transmission-cli's start, that wait included.
run_transmission() {  # game_dir run_dir [extra options]
  local out=$2/transmission start pid seconds=nan late=${LATE_SEEDERS:-0} dialled=""
  mkdir -p "$2/tr-config" "$2/dl"
  echo '{"dht-enabled": false, "lpd-enabled": false, "pex-enabled": false, "port-forwarding-enabled": false}' \
    >"$2/tr-config/settings.json"
  start=$(now)
  # Unbuffered: into a file its status lines would otherwise come out in 4 KiB
  # blocks, up to ~10 s after the fact.
  /usr/bin/time -f '%e %U %S %M' -o "$out.time" stdbuf -o0 transmission-cli -g "$2/tr-config" -w "${TR_DIR:-$2/dl}" \
    -p 51413 -M -D -U "${@:3}" "$1/game.torrent" >"$out.log" 2>&1 &
  pid=$!
  if ((late > 0)); then
    local tries=0
    while (($(tracker_leechers) < 1 && tries < 300)); do sleep 0.1; tries=$((tries + 1)); done
    start_late_seeders "$1" "$late"
    dialled=$(now)
  fi
  # Give up after 30 s without progress.
  local last="" still=0 progress
  while kill -0 $pid 2>/dev/null; do
    progress=$(tr '\r' '\n' <"$out.log" | grep -oE '^(Seeding|Progress: [0-9.]+%|Verifying[^,]*)' | tail -n 1)
    if [[ $progress == Seeding* ]]; then
      seconds=$(awk -v s="$start" -v e="$(now)" 'BEGIN {printf "%.1f", e - s}')
      [[ -z $dialled ]] || awk -v s="$start" -v d="$dialled" -v e="$(now)" \
        'BEGIN {printf "seeders joined %.1f s after its start, %.1f s from then", d - s, e - d}' >"$out.late"
      break
    fi
    if [[ $progress == "$last" ]]; then
      still=$((still + 1)); ((still < 300)) || break
    else
      last=$progress still=0
    fi
    sleep 0.1
  done
  local child
  for child in $(pgrep -P $pid); do kill -TERM "$child" 2>/dev/null || true; done
  wait $pid 2>/dev/null || true
  echo "$seconds $(cpu_of "$out") $(rss_mb_of "$out")"
}

per_gib() {  # cpu_seconds mib
  awk -v c="$1" -v m="$2" 'BEGIN {printf "%.1f", c * 1024 / m}'
}
rss_budget_mb=150
rss_verdict() {  # rss_mb
  if (($1 < rss_budget_mb)); then echo "(< $rss_budget_mb MB: pass)"; else echo "(>= $rss_budget_mb MB: FAIL)"; fi
}

report_variant() {  # label game_dir mib variant
  local label=$1 game=$2 size=$3 variant=$4 clients=() fastest="" line client
  for client in $download_clients; do
    [[ $client != transmission ]] || ((transmission)) && clients+=("$client")
  done
  declare -A seconds
  declare -A cpus
  for client in "${clients[@]}"; do
    local run=$work/run-$label-$variant-$client late=0 note=""
    rm -rf "$run"; mkdir -p "$run"
    if [[ $client == transmission ]]; then
      late=$(seeders_of "$variant")
      start_swarm "$game" "$variant" 0
    else
      start_swarm "$game" "$variant"
    fi
    drop_caches
    line=$(LATE_SEEDERS=$late "run_$client" "$game" "$run")
    stop_swarm
    read -r s cpu rss <<<"$line"
    seconds[$client]=$s cpus[$client]=$cpu
    [[ $client == driver ]] && note=$(rss_verdict "$rss")
    [[ -f $run/transmission.late ]] && note="($(cat "$run/transmission.late"))"
    log "$(printf '%-8s %-14s %-13s %8s s %8s MiB/s  cpu %6s s %6s s/GiB  rss %6s MB  load %s %s' \
      "$label" "$variant" "$client" "$s" \
      "$(awk -v m="$size" -v s="$s" 'BEGIN {if (s + 0 > 0) printf "%.0f", m / s; else print "-"}')" \
      "$cpu" "$(per_gib "$cpu" "$size")" "$rss" "$(load_average)" "$note")"
    rm -rf "$run/dl"
  done
  [[ -z ${cpus[aria2c]:-} ]] || log "$(printf '%-8s %-14s driver CPU / aria2c CPU: %s' "$label" \
    "$variant" "$(ratio "${cpus[driver]}" "${cpus[aria2c]}")")"
  for client in aria2c transmission; do
    [[ -n ${seconds[$client]:-} && ${seconds[$client]} != nan ]] || continue
    if [[ -z $fastest ]] || awk -v a="${seconds[$client]}" -v b="$fastest" 'BEGIN {exit !(a < b)}'; then
      fastest=${seconds[$client]}
    fi
  done
  if [[ -n $fastest && ${seconds[driver]} != nan ]]; then
    log "$(printf '%-8s %-14s driver time / fastest other client: %s (goal <= 1.00)' "$label" \
      "$variant" "$(ratio "${seconds[driver]}" "$fastest")")"
  fi
}

limits() {  # size_mib
  log "# limits"
  local bytes=$(($1 * 1024 * 1024)) t
  t=$(python3 - "$bytes" <<'EOF'
import socket, sys, threading, time
total = int(sys.argv[1]); chunk = b"\0" * (4 << 20)
server = socket.socket(); server.bind(("127.0.0.1", 0)); server.listen(1)
def sink():
    conn, _ = server.accept(); left = total
    while left > 0:
        data = conn.recv(1 << 20)
        if not data: break
        left -= len(data)
reader = threading.Thread(target=sink); reader.start()
client = socket.create_connection(server.getsockname()); start = time.time(); sent = 0
while sent < total:
    client.sendall(chunk); sent += len(chunk)
client.close(); reader.join(); print("%.2f" % (time.time() - start))
EOF
)
  log "$(printf 'loopback TCP   %8.0f MiB/s' "$(awk -v m="$1" -v s="$t" 'BEGIN {print m / s}')")"
  local start end
  start=$(now)
  dd if=/dev/zero of="$work/dd.test" bs=4M count=$(($1 / 4)) conv=fdatasync status=none
  end=$(now); rm -f "$work/dd.test"
  log "$(printf 'disk write     %8.0f MiB/s' "$(awk -v m="$1" -v s="$start" -v e="$end" 'BEGIN {print m / (e - s)}')")"
  log "$(printf 'SHA-1 (memory) %8.0f MiB/s' "$(python3 -c "
import hashlib, time
block = bytes(16 << 20); h = hashlib.sha1(); start = time.perf_counter()
for _ in range(max(1, $1 // 16)): h.update(block)
print(max(1, $1 // 16) * 16 / (time.perf_counter() - start))")")"
}

full_check() {  # game_dir size
  log "# full check of a complete download (${2} MiB)"
  local data=$1/payload run=$work/check line
  rm -rf "$run"; mkdir -p "$run"
  drop_caches
  local start end
  start=$(now)
  find "$data" -type f -print0 | sort -z | xargs -0 sha1sum >/dev/null
  end=$(now)
  local sha=$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.1f", e - s}')
  log "$(printf 'check sha1sum          %6s s %6s MiB/s' "$sha" "$(awk -v m="$2" -v s="$sha" 'BEGIN {printf "%.0f", m / s}')")"
  # No resume data: the engine checks every piece of what is on disk.
  drop_caches
  timed "$run/driver" "$driver" --folder "$run/home" --save "$data" --torrent "$1/game.torrent" \
    --exit-when-finished --quiet
  local d=$(awk '$2 == "finished" {print $1; exit}' "$run/driver.log")
  local rss
  rss=$(rss_mb_of "$run/driver")
  log "$(printf 'check bt_driver        %6s s %6s MiB/s  cpu %s s %s s/GiB  rss %s MB %s' "$d" \
    "$(awk -v m="$2" -v s="$d" 'BEGIN {printf "%.0f", m / s}')" "$(cpu_of "$run/driver")" \
    "$(per_gib "$(cpu_of "$run/driver")" "$2")" "$rss" "$(rss_verdict "$rss")")"
  if ((transmission)); then
    drop_caches
    line=$(TR_DIR=$data run_transmission "$1" "$run" -v)
    read -r t cpu rss <<<"$line"
    log "$(printf 'check transmission-cli %6s s %6s MiB/s  cpu %s s %s s/GiB  rss %s MB' "$t" \
      "$(awk -v m="$2" -v s="$t" 'BEGIN {if (s + 0 > 0) printf "%.0f", m / s; else print "-"}')" "$cpu" \
      "$(per_gib "$cpu" "$2")" "$rss")"
    log "check driver time / transmission-cli time: $(ratio "$d" "$t") (goal <= 1.00)"
  fi
}

# The driver is stopped (as the window's close stops it) once half is done,
# then started again on the same folder after the page cache is dropped. The
# first run is held to a twentieth of the game a second so that the two-second
# status lines see the half.
restart_check() {  # game_dir size
  log "# restart halfway through a peers + web seed download (${2} MiB)"
  local run=$work/restart pid tries=0
  rm -rf "$run"; mkdir -p "$run"
  start_swarm "$1" peers+webseed
  drop_caches
  "$driver" --folder "$run/home" --save "$run/dl" --torrent "$1/game.torrent" \
    --download-limit $(($2 * 1024 * 1024 / 20)) >"$run/first.log" 2>&1 &
  pid=$!
  until grep -qE 'progress=([5-9][0-9]|100)\.' "$run/first.log" || ((tries > 6000)); do
    sleep 0.1; tries=$((tries + 1))
  done
  kill -INT $pid; wait $pid || true
  local stopped_at resume_bytes
  stopped_at=$(grep -oE 'progress=[0-9.]+%' "$run/first.log" | tail -n 1)
  resume_bytes=$(find "$run/home" -maxdepth 1 -name '*.cfg' -printf '%s\n' | head -n 1)
  drop_caches
  timed "$run/second" "$driver" --folder "$run/home" --save "$run/dl" --exit-when-finished \
    --trace-start
  stop_swarm
  local states downloading finished checked=no
  states=$(awk '$2 ~ /^state=/ {printf "%s%s@%s", sep, substr($2, 7), $1; sep = " "}' "$run/second.log")
  downloading=$(awk '$2 == "state=3" {print $1; exit}' "$run/second.log")
  finished=$(awk '$2 == "finished" {print $1; exit}' "$run/second.log")
  grep -q '^[0-9.]* state=1$' "$run/second.log" && checked=yes
  log "$(printf 'restart  stopped at %s, resume file %s bytes' "${stopped_at#progress=}" "${resume_bytes:-?}")"
  log "$(printf 'restart  downloading after %s s (states: %s), checked files: %s, finished after %s s, cpu %s s, rss %s MB' \
    "${downloading:-nan}" "$states" "$checked" "${finished:-nan}" "$(cpu_of "$run/second")" \
    "$(rss_mb_of "$run/second")")"
  rm -rf "$run/dl"
}

log "# engine benchmark $(date -u +%FT%TZ), $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg), torrent ${mib} MiB, work $work"
game=$(make_game "game-$mib" "$mib")
limits "$mib"
for variant in $variants; do
  report_variant bare "$game" "$mib" "$variant"
done
((restart)) && restart_check "$game" "$mib"
full_check "$game" "$mib"

if ((shaped)); then
  small=$(make_game "game-$shaped_mib" "$shaped_mib")
  # netem (delay) is not in every kernel; the rate limit alone is tbf.
  if tc qdisc add dev lo root netem delay 10ms rate 100mbit 2>/dev/null; then
    log "# shaped loopback: netem 10 ms each way (20 ms RTT), 100 Mbit/s, ${shaped_mib} MiB"
  else
    tc qdisc add dev lo root tbf rate 100mbit burst 256kb latency 50ms
    log "# shaped loopback: tbf 100 Mbit/s (no netem in this kernel: no added delay), ${shaped_mib} MiB"
  fi
  report_variant shaped "$small" "$shaped_mib" peers
  report_variant shaped "$small" "$shaped_mib" peers+webseed
  tc qdisc del dev lo root
fi
log "# results in $results"
