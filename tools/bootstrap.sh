#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run, and
# builds the one library taken from a source package (tools/linux/build-deps.sh).
# Idempotent and non-interactive; quick when everything is present.
set -euo pipefail

packages=(
  # build; dpkg-dev unpacks the source package libtorrent is built from (tools/linux/build-deps.sh)
  build-essential dpkg-dev cmake ninja-build pkg-config ccache clang-format clang-tidy
  # fuzzing: clang with libFuzzer and the sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # libraries
  libboost-dev libssl-dev libcurl4-openssl-dev libsoup-3.0-dev libminizip-dev zlib1g-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libpugixml-dev libunwind-dev libjpeg-dev
  # fonts for the Chinese texts of the windows
  fonts-noto-cjk
  # tests: real X server, input, screenshots, tracker, peers, web server
  libgtest-dev libgmock-dev googletest xvfb xdotool libxtst-dev imagemagick x11-utils xcompmgr
  opentracker aria2 transmission-cli nginx-light curl zip unzip iproute2 util-linux
  python3 procps psmisc time nlohmann-json3-dev
  # tests: a headless Wayland compositor, a virtual keyboard for it, and what
  # the virtual pointer is built with
  sway wtype libwayland-dev libwayland-bin
  # tests: private message buses with mocked logind and notification service
  dbus-daemon dbus-bin libglib2.0-bin python3-dbusmock
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if ((${#missing[@]} == 0)); then
  echo "bootstrap: all ${#packages[@]} packages present"
else
  echo "bootstrap: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# libtorrent, built once per machine from Debian's source package into a cache
# outside the clone (quick when the cache is there).
"$here/deps/source-access.sh"
"$here/linux/build-deps.sh" >/dev/null
