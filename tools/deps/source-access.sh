#!/usr/bin/env bash
# Lets `apt-get source` fetch the pinned source packages that the dependency builders
# (tools/linux/build-deps.sh, tools/windows/build-deps.sh) build from: adds a deb-src
# entry for bookworm when none exists, so an administrator's own entry stays in charge,
# and fetches its index when it was never fetched. Quick when both are there.
set -euo pipefail

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

srcfile=/etc/apt/sources.list.d/bramble-bookworm-src.sources
has_src_entry() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    if [[ $f == *.sources ]]; then
      # deb822: a stanza whose Types include deb-src and whose Suites include bookworm
      awk 'BEGIN{RS=""} /(^|\n)Types:[^\n]*deb-src/ && /(^|\n)Suites:[^\n]*bookworm([ \n]|$)/ {found=1} END{exit !found}' "$f" && return 0
    else
      grep -Eq '^[[:space:]]*deb-src[[:space:]].*[[:space:]]bookworm[[:space:]]' "$f" && return 0
    fi
  done
  return 1
}

need_update=0
if ! has_src_entry; then
  echo "source access: adding a deb-src entry for bookworm ($srcfile)"
  $SUDO tee "$srcfile" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi
# The entry may exist while its index was never fetched.
if ! compgen -G '/var/lib/apt/lists/*bookworm_main_source_Sources*' >/dev/null; then
  need_update=1
fi
if ((need_update)); then
  $SUDO apt-get update -qq
fi
