#!/usr/bin/env bash
# Runs inside the private network namespace made by tools/test.sh (or tools/demo.sh):
# brings loopback up, starts a private X server, then runs the given build's tests.
# Usage: in-namespace.sh BUILD_DIR [ctest arguments...]
#        in-namespace.sh BUILD_DIR --run COMMAND [ARGS...]   (a program instead of ctest)
set -euo pipefail
build=$1; shift

ip link set lo up
# A second loopback address, as a player's machine has an address of its own
# besides 127.0.0.1 and ::1. Without one, the C library's AI_ADDRCONFIG check
# (which ignores exactly those two) turns every per-family name lookup into
# "Name or service not known" before /etc/hosts or a name server is asked; GLib
# resolves host names that way for asynchronous connects, so libsoup (the
# reports, the web page) could reach no host by name in the namespace.
ip addr add 127.0.0.254/8 dev lo
if ip -o addr | grep -v ' lo ' | grep -q inet; then
  echo "in-namespace: refusing to run with a non-loopback interface up" >&2
  exit 2
fi

# Abstract X sockets belong to the network namespace, so the server starts here.
fifo=$(mktemp -u); mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/tmp/xvfb-$$.log 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r number <"$fifo"
display=:$number
export DISPLAY=$display
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
# No test reaches the machine's message buses, and none starts a session bus
# for the display on its own (dbus-launch would, and leave it behind); tests
# that need a bus start a private one.
no_bus=unix:path=/nonexistent/bramble-test-bus
export DBUS_SESSION_BUS_ADDRESS=$no_bus DBUS_SYSTEM_BUS_ADDRESS=$no_bus

# A Windows build (cross-built with the mingw-w64 toolchain file) runs its tests
# under Wine: one prefix per build folder, made once, and one wineserver kept
# for the whole run, or every test would start Wine anew. Both come after the X
# server, so that Wine's desktop process knows the display.
if grep -q '^BRAMBLE_WIN_DEPS:PATH=.' "$build/CMakeCache.txt" 2>/dev/null; then
  # shellcheck source=tools/windows/wine-env.sh
  source "$(dirname "${BASH_SOURCE[0]}")/windows/wine-env.sh"
  bramble_wine_start "$(cd "$build" && pwd)"
  trap 'bramble_wine_stop; kill $xvfb 2>/dev/null || true; rm -f "$fifo"' EXIT
fi

if [[ ${1:-} == --run ]]; then
  shift
  "$@"
  exit
fi

cd "$build"
# A test that fails is run once more before the run counts it failed: GUI and
# swarm tests share one X server and a 2-core machine, and a lost key press or a
# slow start must not hide the rest of the result. Both tries are in the log.
ctest --output-on-failure --timeout 900 -j "$(nproc)" --repeat until-pass:2 "$@"
