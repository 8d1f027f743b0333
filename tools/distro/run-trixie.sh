#!/usr/bin/env bash
# The first start on a newer distribution: the loader built here (Debian 12)
# runs inside a Debian 13 root that holds only a player's desktop runtime
# (tools/distro/trixie-root.sh), while the loopback swarm, the statistics sink
# and the X server run on this side, all in one private network namespace.
# The demo scene (tools/demo/scene.sh) is played for the player; each check
# is printed, and any failed one makes the exit status non-zero.
#   run-trixie.sh [BUILD_DIR]      default: build/demo in the clone
# BUILD_DIR is configured (loopback profile, suites on) when it has no cache yet,
# and thistle, swarm_run and demo_click are built in it.
# Environment: BRAMBLE_DISTRO_OUT (output folder; default a new /tmp/bramble-trixie-*),
#              BRAMBLE_DEMO_RATE (bytes/s of each seeder; default 3 MiB/s, slow enough
#              that the downloading page is caught on its screenshot).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)

if [[ "${BRAMBLE_DISTRO_IN_NAMESPACE:-}" != 1 ]]; then
  build=${1:-$top/build/demo}
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    launcher=()
    if command -v ccache >/dev/null; then
      launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBRAMBLE_NETWORK_PROFILE=loopback -DBRAMBLE_BUILD_TESTS=ON "${launcher[@]}"
  fi
  # The scene's servers are on 127.0.0.1; a public build would look elsewhere.
  if ! grep -q '^BRAMBLE_NETWORK_PROFILE:STRING=loopback$' "$build/CMakeCache.txt"; then
    echo "run-trixie: $build is not configured with the loopback network profile" >&2
    exit 2
  fi
  cmake --build "$build" --parallel "$(nproc)" --target thistle swarm_run demo_click
  build=$(cd "$build" && pwd)
  root=$("$top/tools/distro/trixie-root.sh") || {
    echo "run-trixie: FAILED: no Debian 13 root could be made on this machine" \
      "(debootstrap from Debian's archive, as root); see the lines above" >&2
    exit 1
  }
  export BRAMBLE_DISTRO_IN_NAMESPACE=1 BRAMBLE_DISTRO_ROOT=$root
  exec unshare --net --mount --fork -- "$0" "$build"
fi

build=$1
root=$BRAMBLE_DISTRO_ROOT
ip link set lo up
# Nothing mounted here may reach the machine's own mount table.
mount --make-rprivate /

out=${BRAMBLE_DISTRO_OUT:-$(mktemp -d /tmp/bramble-trixie-XXXXXX)}
# A first start needs fresh data and home folders.
if [[ -n "$(ls -A "$out" 2>/dev/null)" ]]; then
  echo "run-trixie: $out is not empty; give a new output folder" >&2
  exit 2
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
scene_tag=run-trixie
# shellcheck source=tools/demo/scene.sh
source "$top/tools/demo/scene.sh"
trap scene_cleanup EXIT

failures=0
check() {
  local what=$1
  shift
  if "$@"; then
    scene_say "ok:     $what"
  else
    scene_say "FAILED: $what"
    failures=$((failures + 1))
  fi
}

# The shared root stays as built: the run writes into an overlay of its own,
# kept in the output folder ($out/rootfs/upper shows what the run changed).
merged=$out/rootfs/merged
mkdir -p "$out/rootfs/upper" "$out/rootfs/work" "$merged"
mount -t overlay overlay -o "lowerdir=$root,upperdir=$out/rootfs/upper,workdir=$out/rootfs/work" \
  "$merged"
mount -t proc proc "$merged/proc"
mount --rbind /dev "$merged/dev"
mount --rbind /sys "$merged/sys"
# The output folder (the player's home and data folders) and the X server's
# socket are at the same paths on both sides, so the driver here can name the
# files the window reads there.
mkdir -p "$merged$out" "$merged/tmp/.X11-unix"
mount --bind "$out" "$merged$out"
mkdir -p "$out/bin"
cp "$build/loader/thistle" "$out/bin/thistle"

scene_say "root: $root"
debian=$(cat "$root/etc/debian_version")
is_13() { [[ $debian == 13* ]]; }
check "the root is Debian 13 ($debian)" is_13
runtime=$(grep -E '^(libgtk-3-0t64|libwebkit2gtk-4\.1-0|libsoup-3\.0-0|libc6|libstdc\+\+6) ' \
  "$root/.bramble-packages" | tr '\n' ' ')
scene_say "runtime in the root: $runtime"
runtime_only() { ! grep -E -- '-dev |^(gcc|g\+\+|clang|cpp)(-[0-9]+)? ' "$root/.bramble-packages"; }
check "the root holds no development package or compiler" runtime_only

scene_start_services "${BRAMBLE_DEMO_RATE:-3145728}"
unset DISPLAY
scene_start_xvfb
mount --bind /tmp/.X11-unix "$merged/tmp/.X11-unix"
scene_player_env
export LANG=C.UTF-8
# A desktop session has its message bus; the root's own daemon serves it.
bus=$out/session-bus
chroot "$merged" dbus-daemon --session --nofork --nosyslog --address="unix:path=$bus" \
  >"$out/session-bus.log" 2>&1 &
scene_pids+=($!)
for _ in $(seq 1 40); do [[ -S "$bus" ]] && break; sleep 0.25; done
bus_up() { [[ -S "$bus" ]]; }
check "the session bus of the root is up" bus_up
export DBUS_SESSION_BUS_ADDRESS=unix:path=$bus
scene_thistle=(chroot "$merged" "$out/bin/thistle")

started=$SECONDS
check "thistle ran in the Debian 13 root and ended well" scene_run_thistle

# The downloader runs from the unpack folder inside the root; what the host
# sees through /proc tells where it runs and which libraries it loaded.
pid=
for _ in $(seq 1 60); do
  pid=$(scene_bramble_pid)
  [[ -n "$pid" ]] && break
  sleep 0.5
done
in_root() { [[ -n "$pid" && "$(readlink "/proc/$pid/root")" == "$merged" ]]; }
check "bramble is running inside the root" in_root
loaded_from_root() { grep -q "$merged/usr/lib/x86_64-linux-gnu/$1" "/proc/$pid/maps"; }
check "bramble loaded GTK 3 from the root" loaded_from_root libgtk-3.so.0
check "bramble loaded WebKitGTK 4.1 from the root" loaded_from_root libwebkit2gtk-4.1.so.0

check "the window came up and the scene was played" scene_play_headless
check "the statistics sink received the finish report" grep -q 'eventType=finish' "$out/stats.log"
launched() { [[ -s "$(scene_game_folder)/launched.txt" ]]; }
check "the game's launcher ran (launched.txt)" launched
desktop_file() { compgen -G "$HOME/Desktop/*.desktop" >/dev/null; }
check "a desktop launcher is in $HOME/Desktop" desktop_file
scene_wait_bramble 120
bramble_ended() { ! scene_bramble_running; }
check "bramble ended after starting the game" bramble_ended

scene_summary
scene_say "scene played in $((SECONDS - started)) s"
scene_say "screenshots:        $out/screenshots"
scene_say "everything is in $out"
if ((failures)); then
  scene_say "$failures check(s) FAILED"
  exit 1
fi
scene_say "every check passed"
