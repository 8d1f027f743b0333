#!/usr/bin/env bash
# Makes (once per machine) a Debian 13 "trixie" root holding only a player's
# desktop runtime (tools/distro/trixie-packages.txt) and prints its path.
# The root lives outside the clone, named by a hash of what goes into it, so
# every clone on the machine shares it and a changed package list makes a new
# one. It is built in a scratch folder and moved into place with its stamp
# last: a root without the stamp is never used.
#   trixie-root.sh            prints the root, building it first if needed
# Environment: BRAMBLE_ROOTFS_CACHE (default /var/cache/bramble/rootfs),
#              BRAMBLE_DEBIAN_MIRROR (default http://deb.debian.org/debian),
#              BRAMBLE_DEBIAN_SECURITY_MIRROR (default: the mirror's debian-security).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${BRAMBLE_ROOTFS_CACHE:-/var/cache/bramble/rootfs}
mirror=${BRAMBLE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
suite=trixie
list="$here/trixie-packages.txt"

fail() {
  printf 'trixie-root: %s\n' "$*" >&2
  exit 1
}

mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list")
# The recipe is the suite, the mirror, this script and the list: any change
# makes a different root.
key=$({ echo "$suite $mirror"; cat "$0" "$list"; } | sha256sum | cut -c1-16)
root="$cache/$suite-$key"
stamp="$root/.bramble-root-complete"
if [[ -f "$stamp" ]]; then
  echo "$root"
  exit 0
fi

((EUID == 0)) || fail "building the root needs root (debootstrap, chroot); run as root"
if ! command -v debootstrap >/dev/null; then
  echo "trixie-root: installing debootstrap" >&2
  apt-get install -y --no-install-recommends debootstrap >&2 ||
    fail "debootstrap is missing and could not be installed"
fi
[[ -f /usr/share/debootstrap/scripts/$suite ]] ||
  fail "this debootstrap does not know $suite; a newer debootstrap package is needed"

mkdir -p "$cache"
scratch=$(mktemp -d "$cache/.build-$suite-XXXXXX")
trap 'rm -rf --one-file-system "$scratch"' EXIT
started=$SECONDS
echo "trixie-root: debootstrap --variant=minbase $suite from $mirror into $scratch" >&2
debootstrap --variant=minbase "$suite" "$scratch" "$mirror" >"$scratch.log" 2>&1 ||
  { tail -n 20 "$scratch.log" >&2; fail "debootstrap failed (log: $scratch.log)"; }

# A player's machine takes the point releases' and the security updates.
security=${BRAMBLE_DEBIAN_SECURITY_MIRROR:-${mirror%/debian}/debian-security}
printf 'deb %s %s main\n' "$mirror" "$suite" "$mirror" "$suite-updates" \
  "$security" "$suite-security" >"$scratch/etc/apt/sources.list"
rm -f "$scratch/etc/apt/sources.list.d/debian.sources"
chroot "$scratch" apt-get update >>"$scratch.log" 2>&1 ||
  { tail -n 20 "$scratch.log" >&2; fail "apt-get update in the root failed (log: $scratch.log)"; }
chroot "$scratch" env DEBIAN_FRONTEND=noninteractive apt-get -y upgrade >>"$scratch.log" 2>&1 ||
  { tail -n 20 "$scratch.log" >&2; fail "upgrading the root failed (log: $scratch.log)"; }

# Package scripts must not start services in the root.
printf '#!/bin/sh\nexit 101\n' >"$scratch/usr/sbin/policy-rc.d"
chmod 755 "$scratch/usr/sbin/policy-rc.d"
echo "trixie-root: installing ${packages[*]}" >&2
chroot "$scratch" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 \
  apt-get install -y --no-install-recommends "${packages[@]}" >>"$scratch.log" 2>&1 ||
  { tail -n 20 "$scratch.log" >&2; fail "installing the runtime failed (log: $scratch.log)"; }
chroot "$scratch" apt-get clean
rm -f "$scratch/usr/sbin/policy-rc.d"

# What a later reader of the root wants to know: what it is and what it holds.
chroot "$scratch" dpkg-query -W -f '${Package} ${Version}\n' >"$scratch/.bramble-packages"
if grep -E -- '-dev |^(gcc|g\+\+|clang|cpp)(-[0-9]+)? ' "$scratch/.bramble-packages" >&2; then
  fail "the root holds development packages; it must be a player's runtime only"
fi
echo "$suite $(cat "$scratch/etc/debian_version") $(date -u +%FT%TZ)" >"$scratch/.bramble-root-complete"
rm -f "$scratch.log"
# Another build may have finished first; its root is as good as ours.
if mv -T "$scratch" "$root" 2>/dev/null; then
  trap - EXIT
elif [[ ! -f "$stamp" ]]; then
  fail "could not move the root into $root"
fi
echo "trixie-root: built $root in $((SECONDS - started)) s" >&2
echo "$root"
