#!/usr/bin/env bash
# Installs what the Windows cross build needs: the mingw-w64 toolchain (posix threads,
# so std::thread exists), Wine to run the tests, and the source-package access that
# tools/windows/build-deps.sh fetches its pinned sources through.
# Idempotent and non-interactive; quick when everything is already there.
set -euo pipefail

packages=(
  # cross toolchain; the posix variant carries std::thread and std::mutex
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  # zlib for Windows, Boost headers for libtorrent, GoogleTest sources
  libz-mingw-w64-dev libboost-dev googletest
  # running the .exe files
  wine64 wine
  # fetching and unpacking source packages, building them
  dpkg-dev cmake ninja-build make perl xz-utils iproute2 util-linux
)

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# A deb-src entry for bookworm lets `apt-get source` fetch the pinned sources. Only add one
# when no source entry for bookworm exists, so an administrator's own entry stays in charge.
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
  echo "windows bootstrap: adding a deb-src entry for bookworm ($srcfile)"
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
if ((${#missing[@]} > 0)); then need_update=1; fi

if ((need_update)); then
  $SUDO apt-get update -qq
fi
if ((${#missing[@]} > 0)); then
  echo "windows bootstrap: installing ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "windows bootstrap: all ${#packages[@]} packages present"
fi
