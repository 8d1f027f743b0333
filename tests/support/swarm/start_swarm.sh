#!/usr/bin/env bash
# Starts a loopback swarm (opentracker, aria2c seeders, nginx web seed) for a
# torrent in the background and waits until it is ready; "stop" ends it.
#   start_swarm.sh start STATE_DIR TORRENT PAYLOAD_PARENT [swarm_run options...]
#   start_swarm.sh stop STATE_DIR
# SWARM_RUN names the swarm_run program (default: next to this script's build).
set -euo pipefail
command=${1:?start or stop}
state=${2:?state folder}

case $command in
  start)
    torrent=${3:?torrent}; payload=${4:?payload folder}; shift 4
    runner=${SWARM_RUN:-swarm_run}
    mkdir -p "$state"
    "$runner" --torrent "$torrent" --payload "$payload" --work "$state/work" "$@" \
      >"$state/swarm.out" 2>"$state/swarm.err" &
    echo $! >"$state/swarm.pid"
    for _ in $(seq 1 600); do
      if grep -q '^ready' "$state/swarm.out" 2>/dev/null; then
        cat "$state/swarm.out"; exit 0
      fi
      if ! kill -0 "$(cat "$state/swarm.pid")" 2>/dev/null; then
        echo "start_swarm: swarm_run ended:" >&2; cat "$state/swarm.err" >&2; exit 1
      fi
      sleep 0.1
    done
    echo "start_swarm: not ready after 60 s" >&2; exit 1
    ;;
  stop)
    if [[ -f $state/swarm.pid ]]; then
      pid=$(cat "$state/swarm.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      rm -f "$state/swarm.pid"
    fi
    ;;
  *) echo "usage: $0 start|stop STATE_DIR ..." >&2; exit 2 ;;
esac
