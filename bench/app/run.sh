#!/usr/bin/env bash
# Whole-program benchmark: thistle and bramble as a player meets them, on a
# loopback swarm in a private network namespace with a private Xvfb.
#   1. start-up: thistle start -> window mapped / first paint / page drawn, and
#      click on "开始安装" -> first status line (pixels of _label, read from X);
#      before each run the same for reference_window, a bare undecorated GTK
#      window of the layout's size painting the layout's background image
#   2. the package's 1 GiB game through the window versus bt_driver and aria2c
#      on the same swarm (2 aria2c seeders + nginx web seed)
#   3. CPU of bramble and WebKit's helpers over 60 s paused and 60 s downloading
#      under a seeder rate limit (no web seed), and their peak RSS
#   4. with --trace-startup: one more start-up under strace (execve, openat,
#      connect) and LD_DEBUG=statistics, as a timeline of where the time between
#      thistle's start and the first paint goes (strace slows every step down)
#
#   bench/app/run.sh BUILD_DIR [--runs N] [--download-rounds N] [--settle-seconds N]
#                    [--idle-seconds N]
#                    [--seeder-limit BPS] [--work DIR] [--skip-startup]
#                    [--skip-download] [--skip-idle] [--trace-startup]
# BUILD_DIR: configured with -DBRAMBLE_DEMO_GAME_MIB=1024 and tests on; targets
# thistle swarm_run demo_click bt_driver app_watch reference_window. Run as root to drop the page
# cache between downloads (skipped otherwise).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
shift

if [[ "${BRAMBLE_APP_BENCH_IN_NAMESPACE:-}" != 1 ]]; then
  export BRAMBLE_APP_BENCH_IN_NAMESPACE=1
  exec unshare --net --fork -- bash "$0" "$build" "$@"
fi
ip link set lo up

runs=5 rounds=3 settle=6 idle_seconds=60 seeder_limit=$((1024 * 1024)) work="" do_startup=1 do_download=1
do_idle=1 do_trace=0
while (($#)); do
  case $1 in
    --runs) runs=$2; shift ;;
    --download-rounds) rounds=$2; shift ;;
    --idle-seconds) idle_seconds=$2; shift ;;
    --settle-seconds) settle=$2; shift ;;
    --seeder-limit) seeder_limit=$2; shift ;;
    --work) work=$2; shift ;;
    --skip-startup) do_startup=0 ;;
    --skip-download) do_download=0 ;;
    --skip-idle) do_idle=0 ;;
    --trace-startup) do_trace=1 ;;
    *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
[[ -n $work ]] || work=$(mktemp -d /tmp/bramble-app-bench-XXXXXX)
mkdir -p "$work"
results=$work/results.txt
: >"$results"

thistle=$build/loader/thistle
driver=$build/tools/bt_driver/bt_driver
watch=$build/bench/app/app_watch
reference=$build/bench/app/reference_window
click=$build/tools/demo/demo_click
torrent=$build/demo/download.torrent
payload=$build/demo/payload
export SWARM_RUN=$build/tests/support/swarm/swarm_run
swarm=$top/tests/support/swarm/start_swarm.sh
for need in "$thistle" "$driver" "$watch" "$reference" "$click" "$torrent" "$SWARM_RUN"; do
  [[ -e $need ]] || { echo "run.sh: $need missing (build it first)" >&2; exit 2; }
done
total_bytes=$(find "$payload" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
total_mib=$(awk -v b="$total_bytes" 'BEGIN {printf "%.0f", b / 1048576}')
tick=$(getconf CLK_TCK)

log() { echo "$*" | tee -a "$results"; }
now() { date +%s.%N; }
# b - a, or nan when either is missing (a watcher that saw nothing).
diff_s() {
  if [[ -z $1 || -z $2 ]]; then echo nan; else awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", b - a}'; fi
}
drop_caches() {
  sync
  if [[ -w /proc/sys/vm/drop_caches ]]; then echo 3 >/proc/sys/vm/drop_caches; fi
  t_dropped=$(now)
}
# Every client starts its download the same time after the cache drop: the disk
# is still busy with the previous run's deleted gigabyte for a few seconds.
wait_settled() { sleep "$(awk -v d="$t_dropped" -v n="$(now)" -v s="$settle" 'BEGIN {w = d + s - n; print (w > 0 ? w : 0)}')"; }
# Median and spread of the numbers on standard input.
stats() {
  grep -E '^-?[0-9.]+$' | sort -g | awk '{v[NR] = $1} END {
    if (NR == 0) { print "-"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %6.2f  min %6.2f  max %6.2f  (n=%d)", m, v[1], v[NR], NR }'
}
median() { grep -E '^-?[0-9.]+$' | sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

pids=()
app_pid=""
cleanup() {
  [[ -n $app_pid ]] && stop_app
  "$swarm" stop "$work/swarm" 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# The statistics sink and the publisher's page on the addresses the build names.
python3 -m http.server 18082 --bind 127.0.0.1 --directory "$top/tools/demo/site" \
  >"$work/page.log" 2>&1 &
pids+=($!)
python3 "$top/tests/support/http/http_recorder.py" --port 18080 --record "$work/stats.jsonl" \
  --print >"$work/stats.log" 2>&1 &
pids+=($!)

fifo=$(mktemp -u)
mkfifo "$fifo"
# Under a name of its own: other work on this machine may end X servers by name.
# -noreset: the server otherwise resets each time bramble and the watchers have
# all disconnected, and a run once lost its server there.
ln -sf "$(command -v Xvfb)" "$work/app-bench-xserver"
"$work/app-bench-xserver" -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$fifo" \
  >"$work/xvfb.log" 2>&1 &
xserver=$!
pids+=($xserver)
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=:$number NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
unset XDG_CONFIG_HOME

start_swarm() {  # swarm_run options...
  "$swarm" start "$work/swarm" "$torrent" "$payload" "$@" >/dev/null
}
stop_swarm() {
  "$swarm" stop "$work/swarm"
  rm -rf "$work/swarm"
}

# The descendants of a process with their names: bramble's WebKit helpers.
descendants() {  # pid
  ps -e -o pid=,ppid=,comm= | awk -v root="$1" '
    {parent[$1] = $2; name[$1] = $3}
    END {for (p in parent) {q = parent[p]; while (q > 1) {if (q == root) {print p, name[p]; break}; q = parent[q]}}}'
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
hwm_mib() { awk '/^VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$1/status" 2>/dev/null || echo -; }
whole() { [[ $1 =~ ^[0-9]+$ ]] && echo "$1" || echo 0; }
# Proportional set size: shared library pages split between the processes
# that map them (the RSS sum counts WebKit's libraries once per process).
pss_mib() { awk '/^Pss:/ {printf "%.0f", $2 / 1024}' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
# "pid name" of bramble and its helpers.
app_processes() {
  echo "$app_pid bramble"
  descendants "$app_pid"
}

# Runs thistle as a new player in run_dir; sets app_pid, vrel and the start-up
# figures (t_start, t_mapped, t_painted, t_settled).
start_app() {  # run_dir
  local run=$1
  if ! kill -0 "$xserver" 2>/dev/null; then
    log "run.sh: the X server has ended (ended from outside?); giving up"
    exit 1
  fi
  export XDG_DATA_HOME=$run/data HOME=$run/home
  mkdir -p "$HOME/Desktop"
  vrel=$XDG_DATA_HOME/kestrane/downloader/vrel
  "$watch" window DownLoader 30 >"$run/window.txt" &
  local watcher=$!
  sleep 0.2  # the watcher is looking before thistle starts
  t_start=$(now)
  if [[ -n ${APP_LAUNCH_PREFIX:-} ]]; then
    # A tracer stays until bramble ends: in the background.
    $APP_LAUNCH_PREFIX "$thistle" >"$run/thistle.log" 2>&1 &
  else
    "$thistle" >"$run/thistle.log" 2>&1
  fi
  t_unpacked=$(now)
  wait $watcher || true
  t_mapped=$(awk '$1 == "mapped" {print $2}' "$run/window.txt")
  t_painted=$(awk '$1 == "painted" {print $2}' "$run/window.txt")
  t_settled=$(awk '$1 == "settled" {print $2}' "$run/window.txt")
  import -window root "$run/started.png" 2>/dev/null || true
  app_pid=$(pgrep -f "^$vrel/+bramble" | head -n 1 || true)
  [[ -n $app_pid ]] || { echo "run.sh: bramble did not start" >&2; exit 1; }
}

# The reference window on its own (no loader): sets t_ref_start, t_ref_mapped, t_ref_painted.
reference_png=$work/reference-background.png
run_reference() {  # run_dir
  local run=$1 watcher pid
  "$watch" window ReferenceWindow 30 >"$run/reference.txt" &
  watcher=$!
  sleep 0.2
  t_ref_start=$(now)
  "$reference" "$reference_png" 875 565 ReferenceWindow >"$run/reference.log" 2>&1 &
  pid=$!
  wait $watcher || true
  kill -TERM $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  t_ref_mapped=$(awk '$1 == "mapped" {print $2}' "$run/reference.txt")
  t_ref_painted=$(awk '$1 == "painted" {print $2}' "$run/reference.txt")
}

# Closes bramble the way the session does (SIGTERM closes without a question),
# then its helpers; waits for the resume-data grace period.
stop_app() {
  local helpers pid
  helpers=$(descendants "$app_pid" | awk '{print $1}')
  kill -TERM "$app_pid" 2>/dev/null || true
  for _ in $(seq 1 200); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$app_pid" 2>/dev/null || true
  for pid in $helpers; do kill -TERM "$pid" 2>/dev/null || true; done
  app_pid=""
}

# xdotool's "mousemove --sync" waits (about 15 s) when the pointer is already
# where it is sent, and with -noreset it stays where the last run clicked.
park_pointer() { xdotool mousemove 0 0; }

# Clicks 开始安装 and times the status line; sets t_clicked, t_prepared (the label's
# first change) and t_status (the first change that is a status line).
# The window sets "正在准备下载：…" and, a few milliseconds later when the engine
# answers at once, the first status line "正在下载 …": often both land in one
# frame and the first change already is the status line. app_watch tells them
# apart by how many columns from the left a change shares with a status line
# drawn later: every status line begins with the state, "正在下载 " (4 glyphs of
# the 12 px font and a space, 51 columns), the preparing text shares only "正在"
# (24 columns). 40 columns or more is a status line.
status_agreement=40
click_start() {  # run_dir
  park_pointer
  "$watch" click "$vrel/downloader.skin" downloader.xml DownLoader btnStart _label 20 \
    >"$1/click.txt" || true
  t_clicked=$(awk '$1 == "clicked" {print $2}' "$1/click.txt")
  t_prepared=$(awk '$1 == "change" && $2 == 1 {print $3}' "$1/click.txt")
  t_status=$(awk -v min="$status_agreement" \
    '$1 == "change" && $4 >= min {print $3; exit}' "$1/click.txt")
}

# Seconds of the local time of day in bramble's "[hh:mm:ss.mmmmmm] Program Start".
program_start_of_day() {
  grep -h 'Program Start' "$vrel"/logs/*.log 2>/dev/null | head -n 1 |
    sed -E 's/^\[([0-9]+):([0-9]+):([0-9]+)\.([0-9]+)\].*/\1 \2 \3 \4/' |
    awk '{printf "%.3f", $1 * 3600 + $2 * 60 + $3 + $4 / 1000}'
}
of_day() { date -d "@$1" +'%H %M %S %N' | awk '{printf "%.3f", $1 * 3600 + $2 * 60 + $3 + $4 / 1e9}'; }

finish_reports() { grep -c 'eventType=finish' "$work/stats.log" 2>/dev/null || true; }
# Bytes the download folder holds on disk (allocated blocks, not apparent size).
disk_bytes() { du -s --block-size=1 "$1" 2>/dev/null | awk '{print $1}' || echo 0; }

log "# whole-program benchmark $(date -u +%FT%TZ), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
log "# game ${total_mib} MiB ($total_bytes bytes), build $build, work $work"

# ---------------------------------------------------------------- start-up
if ((do_startup)); then
  log ""
  log "## 1. start-up (${runs} runs; swarm of 2 seeders limited to $((seeder_limit / 1024)) KiB/s each, no web seed)"
  start_swarm --seeders 2 --no-webseed --seeder-limit "$seeder_limit"
  : >"$work/startup.txt"
  # The layout's background, straight from the skin package the loader carries.
  python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("skin/downloader/main_bg.png"))' \
    "$(find "$build" -name downloader.skin -print -quit)" >"$reference_png"
  for i in $(seq 1 "$runs"); do
    run=$work/startup-$i
    rm -rf "$run"
    mkdir -p "$run"
    run_reference "$run"
    start_app "$run"
    click_start "$run"
    import -window root "$run/status.png" 2>/dev/null || true
    banner=$(program_start_of_day)
    echo "$(diff_s "$t_start" "$t_unpacked") $(awk -v b="$banner" -v s="$(of_day "$t_start")" \
      'BEGIN {printf "%.2f", b - s}') $(diff_s "$t_start" "$t_mapped") \
      $(diff_s "$t_start" "$t_painted") $(diff_s "$t_start" "$t_settled") \
      $(diff_s "$t_clicked" "$t_prepared") $(diff_s "$t_clicked" "$t_status") \
      $(diff_s "$t_ref_start" "$t_ref_mapped") $(diff_s "$t_ref_start" "$t_ref_painted")" >>"$work/startup.txt"
    stop_app
    rm -rf "$run/home/GameDownload"
  done
  stop_swarm
  col() { awk -v c="$1" '{print $c}' "$work/startup.txt" | stats; }
  log "$(printf '%-46s %s' 'thistle run (unpack + start bramble), s' "$(col 1)")"
  log "$(printf '%-46s %s' 'thistle start -> bramble log banner, s' "$(col 2)")"
  log "$(printf '%-46s %s' 'thistle start -> window mapped, s' "$(col 3)")"
  log "$(printf '%-46s %s' 'thistle start -> window first paint, s' "$(col 4)")"
  log "$(printf '%-46s %s' 'thistle start -> window settled (page drawn), s' "$(col 5)")"
  log "$(printf '%-46s %s' 'click 开始安装 -> first change of the label, s' "$(col 6)")"
  log "$(printf '%-46s %s' 'click 开始安装 -> first status line, s' "$(col 7)")"
  log "$(printf '%-46s %s' 'reference start -> window mapped, s' "$(col 8)")"
  log "$(printf '%-46s %s' 'reference start -> window first paint, s' "$(col 9)")"
  log "$(printf '%-46s %s' 'first paint, bramble / reference' \
    "$(awk '$4 + 0 > 0 && $9 + 0 > 0 {print $4 / $9}' "$work/startup.txt" | stats)")"
  log "# goals: first paint <= 1.3 x the reference's (and <= 0.5 s on a quiet machine),"
  log "#        page drawn <= 1.0 s, click -> first status line <= 0.5 s"
  log "  (per run: unpack banner mapped painted settled changed status ref-mapped ref-painted)"
  sed 's/^/  /' "$work/startup.txt" | tee -a "$results"
fi

# ---------------------------------------------------------------- download
# Each client: "seconds_reported seconds_on_disk cpu_s rss_mib" on stdout.
# seconds_on_disk: until the folder's allocated bytes reach the game's size,
# polled every 0.1 s, the same watch for every client.
wait_on_disk() {  # folder start pid_or_empty
  local bytes
  while true; do
    bytes=$(disk_bytes "$1")
    if ((${bytes:-0} >= total_bytes)); then diff_s "$2" "$(now)"; return; fi
    if [[ -n $3 ]] && ! kill -0 "$3" 2>/dev/null; then echo nan; return; fi
    sleep 0.1
  done
}

download_window() {  # run_dir
  local run=$1 before t_done on_disk cpu=0 rss="" pss=0 pid name ticks
  start_app "$run"
  before=$(finish_reports)
  wait_settled
  # The clock starts before the click: its cost counts against the window.
  park_pointer
  local t0=$(now)
  "$click" click "$vrel/downloader.skin" downloader.xml DownLoader btnStart
  on_disk=$(wait_on_disk "$run/home/GameDownload" "$t0" "$app_pid")
  for _ in $(seq 1 1200); do (($(finish_reports) > before)) && break; sleep 0.1; done
  t_done=$(now)
  while read -r pid name; do
    ticks=$(cpu_ticks "$pid")
    cpu=$((cpu + ticks))
    rss+="$name=$(hwm_mib "$pid") "
    pss=$((pss + $(whole "$(pss_mib "$pid")")))
  done < <(app_processes)
  echo "$rss" >"$run/rss.txt"
  echo "$pss" >"$run/pss.txt"
  stop_app
  echo "$(diff_s "$t0" "$t_done") $on_disk $(awk -v t="$cpu" -v k="$tick" 'BEGIN {printf "%.1f", t / k}') $(awk '{sub(/bramble=/, ""); print $1}' "$run/rss.txt")"
}

download_driver() {  # run_dir
  local run=$1 t0 pid on_disk finished
  mkdir -p "$run/dl"
  wait_settled
  t0=$(now)
  /usr/bin/time -f '%e %U %S %M' -o "$run/driver.time" "$driver" --folder "$run/driver-home" \
    --save "$run/dl" --torrent "$torrent" --exit-when-finished --quiet >"$run/driver.log" 2>&1 &
  pid=$!
  on_disk=$(wait_on_disk "$run/dl" "$t0" "$pid")
  wait $pid || true
  finished=$(awk '$2 == "finished" {print $1; exit}' "$run/driver.log")
  echo "${finished:-nan} $on_disk $(tail -n 1 "$run/driver.time" | awk '{printf "%.1f %.0f", $2 + $3, $4 / 1024}')"
}

download_aria2c() {  # run_dir
  local run=$1 t0 pid on_disk
  mkdir -p "$run/dl"
  wait_settled
  t0=$(now)
  /usr/bin/time -f '%e %U %S %M' -o "$run/aria2c.time" aria2c --no-conf --disable-ipv6=true \
    --interface=127.0.0.1 --enable-dht=false --enable-dht6=false --bt-enable-lpd=false \
    --enable-peer-exchange=false --seed-time=0 --file-allocation=none --bt-max-peers=0 \
    --summary-interval=0 --console-log-level=warn -d "$run/dl" "$torrent" >"$run/aria2c.log" 2>&1 &
  pid=$!
  on_disk=$(wait_on_disk "$run/dl" "$t0" "$pid")
  wait $pid || true
  echo "$(tail -n 1 "$run/aria2c.time" | awk '{printf "%.2f %s %.1f %.0f", $1, "'"$on_disk"'", $2 + $3, $4 / 1024}')"
}

if ((do_download)); then
  log ""
  log "## 2. download of ${total_mib} MiB, swarm: 2 aria2c seeders + nginx web seed, ${rounds} rounds"
  [[ -w /proc/sys/vm/drop_caches ]] && log "# page cache dropped before each download" ||
    log "# page cache NOT dropped (not root)"
  log "# every client starts ${settle} s after the cache drop (the window: its click)"
  : >"$work/download.txt"
  for round in $(seq 1 "$rounds"); do
    # A different client goes first each round: the machine drifts.
    clients=(window driver aria2c)
    first=$(((round - 1) % 3))
    for client in "${clients[@]:first}" "${clients[@]:0:first}"; do
      run=$work/download-$client-$round
      rm -rf "$run"
      mkdir -p "$run"
      start_swarm --seeders 2
      drop_caches
      read -r reported on_disk cpu rss <<<"$("download_$client" "$run")"
      stop_swarm
      echo "$client $round $reported $on_disk $cpu $rss" >>"$work/download.txt"
      log "$(printf '  round %d %-7s reported %6s s  on disk %6s s  cpu %5s s  rss %4s MiB' \
        "$round" "$client" "$reported" "$on_disk" "$cpu" "$rss")"
      [[ $client == window ]] && log "    window peak RSS (MiB): $(cat "$run/rss.txt")  sum $(tr ' ' '\n' <"$run/rss.txt" | awk -F= '{s += $2} END {print s}');  PSS sum at the finish $(cat "$run/pss.txt") MiB (goal: <= 320 MiB together)"
      rm -rf "$run/dl" "$run/home/GameDownload"
    done
  done
  rate_of() {  # client column
    awk -v c="$1" -v k="$2" -v m="$total_mib" '$1 == c && $k + 0 > 0 {print m / $k}' \
      "$work/download.txt"
  }
  log ""
  log "$(printf '%-8s %-34s %-34s' client 'MiB/s by its own finish signal' 'MiB/s by data on disk')"
  for client in window driver aria2c; do
    log "$(printf '%-8s %-34s %-34s' "$client" "$(rate_of $client 3 | stats)" \
      "$(rate_of $client 4 | stats)")"
  done
  for k in 3 4; do
    what=$([[ $k == 3 ]] && echo "own finish signal" || echo "data on disk")
    w=$(rate_of window $k | median) d=$(rate_of driver $k | median) a=$(rate_of aria2c $k | median)
    log "$(printf 'ratio (%s): window/driver %.3f  window/aria2c %.3f  (goal: window >= 0.95)' \
      "$what" "$(awk -v a="$w" -v b="$d" 'BEGIN {print a / b}')" \
      "$(awk -v a="$w" -v b="$a" 'BEGIN {print a / b}')")"
  done
  log "# finish signals: window = click -> \"finish\" report at the statistics sink;"
  log "# driver = its \"finished\" line (from process start); aria2c = process exit;"
  log "# window and driver see completion in a 2 s alert cycle, so +-2 s on those."
fi

# ---------------------------------------------------------------- idle cost
# CPU% of one core of each process over the window, and the download folder's growth.
measure_cpu() {  # label seconds run_dir
  local label=$1 seconds=$2 run=$3 pid name t0 t1 b0 b1
  declare -A start
  while read -r pid name; do start[$pid]=$(cpu_ticks "$pid"); done < <(app_processes)
  b0=$(disk_bytes "$run/home/GameDownload")
  t0=$(now)
  sleep "$seconds"
  t1=$(now)
  b1=$(disk_bytes "$run/home/GameDownload")
  local total=0 hwm_sum=0 pss_sum=0
  while read -r pid name; do
    local used=$(($(cpu_ticks "$pid") - ${start[$pid]:-0}))
    total=$((total + used))
    hwm_sum=$((hwm_sum + $(whole "$(hwm_mib "$pid")")))
    pss_sum=$((pss_sum + $(whole "$(pss_mib "$pid")")))
    log "$(printf '  %-12s %-22s cpu %6.2f %% of one core   peak RSS %5s MiB  PSS %5s MiB' "$label" \
      "$name($pid)" \
      "$(awk -v u="$used" -v k="$tick" -v a="$t0" -v b="$t1" 'BEGIN {print 100 * u / k / (b - a)}')" \
      "$(hwm_mib "$pid")" "$(pss_mib "$pid")")"
  done < <(app_processes)
  log "$(printf '  %-12s %-22s cpu %6.2f %% of one core   peak RSS %5s MiB  PSS %5s MiB  download %.2f MiB/s' \
    "$label" all "$(awk -v u="$total" -v k="$tick" -v a="$t0" -v b="$t1" 'BEGIN {print 100 * u / k / (b - a)}')" \
    "$hwm_sum" "$pss_sum" \
    "$(awk -v x="$b0" -v y="$b1" -v a="$t0" -v b="$t1" 'BEGIN {print (y - x) / 1048576 / (b - a)}')")"
}

if ((do_idle)); then
  log ""
  log "## 3. idle cost over ${idle_seconds} s: swarm of 2 seeders limited to $((seeder_limit / 1024)) KiB/s each, no web seed"
  run=$work/idle
  rm -rf "$run"
  mkdir -p "$run"
  start_swarm --seeders 2 --no-webseed --seeder-limit "$seeder_limit"
  start_app "$run"
  sleep 5
  measure_cpu "not started" "$idle_seconds" "$run"
  park_pointer
  "$click" click "$vrel/downloader.skin" downloader.xml DownLoader btnStart
  sleep 6
  park_pointer
  "$click" click "$vrel/downloader.skin" downloader.xml DownLoader btnPause
  sleep 6
  grep -q torrent_paused_alert "$vrel"/logs/*.log || log "  (no torrent_paused_alert in the log!)"
  measure_cpu paused "$idle_seconds" "$run"
  park_pointer
  "$click" click "$vrel/downloader.skin" downloader.xml DownLoader btnPause
  sleep 10
  measure_cpu downloading "$idle_seconds" "$run"
  log "# goal: bramble itself under 2 % of one core while paused"
  stop_app
  stop_swarm
  rm -rf "$run/home/GameDownload"
fi

# ---------------------------------------------------------------- start-up trace
# Seconds after thistle's execve of the first matching strace line.
trace_at() {  # strace_file awk_condition
  awk -v t0="$(awk '/execve\(/ {print $2; exit}' "$1")" "$2"' {printf "%.3f", $2 - t0; exit}' "$1"
}
if ((do_trace)); then
  log ""
  log "## 4. one start-up under strace -f (execve, openat, connect) and LD_DEBUG=statistics"
  run=$work/trace
  rm -rf "$run"
  mkdir -p "$run"
  start_swarm --seeders 2 --no-webseed --seeder-limit "$seeder_limit"
  APP_LAUNCH_PREFIX="env LD_DEBUG=statistics LD_DEBUG_OUTPUT=$run/ld strace -f -ttt -e trace=execve,openat,connect -o $run/strace.txt" \
    start_app "$run"
  trace=$run/strace.txt
  t0=$(awk '/execve\(/ {print $2; exit}' "$trace")
  bramble_pid=$(awk '/execve\(.*bramble"/ {print $1; exit}' "$trace")
  timeline() {  # label seconds
    log "$(printf '  %-58s %s s' "$1" "$2")"
  }
  timeline "thistle execve" 0.000
  timeline "thistle creates the first unpacked file" "$(trace_at "$trace" '/openat\(.*O_CREAT/')"
  timeline "thistle creates the last unpacked file" \
    "$(awk -v t0="$t0" '/openat\(.*O_CREAT/ && !/logs|lock/ {t = $2} /execve\(.*bramble"/ {exit} END {printf "%.3f", t - t0}' "$trace")"
  timeline "bramble execve" "$(trace_at "$trace" '/execve\(.*bramble"/')"
  timeline "bramble: last shared library opened before main" \
    "$(awk -v p="$bramble_pid" -v t0="$t0" '$1 == p && /openat\(.*logs\/.*\.log"/ {exit}
      $1 == p && /openat\(.*\.so[.0-9]*"/ && !/ENOENT/ {t = $2} END {printf "%.3f", t - t0}' "$trace")"
  timeline "bramble: log file opened (main has started)" \
    "$(trace_at "$trace" '/openat\(.*logs\/.*\.log"/')"
  timeline "bramble: connects to the X server (gtk_init)" \
    "$(trace_at "$trace" '$1 == '"$bramble_pid"' && /connect\(.*X11-unix/')"
  timeline "bramble: opens downloader.skin (layout, images)" \
    "$(trace_at "$trace" '/openat\(.*downloader\.skin"/')"
  timeline "bramble: opens the torrent" "$(trace_at "$trace" '/openat\(.*\.torrent"/')"
  timeline "window mapped (X watcher)" "$(awk -v a="$t0" -v b="$t_mapped" 'BEGIN {printf "%.3f", b - a}')"
  timeline "first paint (X watcher)" "$(awk -v a="$t0" -v b="$t_painted" 'BEGIN {printf "%.3f", b - a}')"
  timeline "WebKit network process execve" "$(trace_at "$trace" '/execve\(.*WebKitNetworkProcess"/')"
  timeline "WebKit web process execve" "$(trace_at "$trace" '/execve\(.*WebKitWebProcess"/')"
  timeline "page drawn (X watcher: settled)" "$(awk -v a="$t0" -v b="$t_settled" 'BEGIN {printf "%.3f", b - a}')"
  log "  shared libraries bramble opened before main: $(awk -v p="$bramble_pid" '$1 == p && /openat\(.*logs\/.*\.log"/ {exit}
    $1 == p && /openat\(.*\.so[.0-9]*"/ && !/ENOENT/' "$trace" | wc -l)"
  log "  dynamic linker statistics (each process, LD_DEBUG=statistics):"
  for f in "$run"/ld.*; do
    grep -hE 'total startup time|time needed for relocation|number of relocations:|final number of relocations' "$f" |
      sed -E 's/^ *[0-9]+: *//; s/^/    /' | tr -s ' \t' ' ' | paste -sd ';' | sed "s|^|    $(basename "$f"): |" | tee -a "$results"
  done
  stop_app
  stop_swarm
  rm -rf "$run/home/GameDownload"
fi

log ""
log "# load average at the end $(cut -d' ' -f1-3 /proc/loadavg); results in $results"
