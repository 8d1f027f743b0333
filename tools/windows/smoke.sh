#!/usr/bin/env bash
# Builds tools/windows/smoke against the Windows dependency cache and runs it under Wine
# in a private network namespace (loopback only): the program itself, then its GoogleTest
# test through ctest, all on one wineserver. Also checks that the programs import only
# Windows' own DLLs. Needs root for unshare (or an unprivileged user namespace).
#
#   tools/windows/smoke.sh            BRAMBLE_WIN_SMOKE_KEEP=1 keeps the build and Wine prefix
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)

deps=${BRAMBLE_WIN_DEPS:-$("$here/build-deps.sh" --print-prefix)}
[[ -f $deps/.stamp ]] || {
  echo "smoke: no finished dependency cache at $deps; run tools/windows/build-deps.sh" >&2
  exit 1
}

tmp=$(mktemp -d /tmp/bramble-win-smoke.XXXXXX)
cleanup() {
  if [[ -n ${BRAMBLE_WIN_SMOKE_KEEP:-} ]]; then
    echo "smoke: kept $tmp" >&2
  else
    rm -rf "$tmp"
  fi
}
trap cleanup EXIT
build=$tmp/build

echo "smoke: building against $deps"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$here/smoke" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64-x86_64.cmake" -DBRAMBLE_WIN_DEPS="$deps" \
  >"$tmp/configure.log" 2>&1 || {
  cat "$tmp/configure.log" >&2
  exit 1
}
nice -n 15 cmake --build "$build" -j 2 >"$tmp/build.log" 2>&1 || {
  tail -n 80 "$tmp/build.log" >&2
  exit 1
}

# Everything but Windows itself is linked in: no libstdc++, libgcc, winpthread, zlib or
# OpenSSL DLLs may be needed next to the programs.
for exe in smoke.exe smoke_test.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$build/$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u)
  foreign=$(grep -Eiv '^(kernel32|user32|gdi32|advapi32|ws2_32|mswsock|iphlpapi|bcrypt|crypt32|dbghelp|msvcrt|ole32|shell32|shlwapi|api-ms-win-[a-z0-9-]+)\.dll$' <<<"$dlls" || true)
  if [[ -n $foreign ]]; then
    echo "smoke: $exe needs DLLs Windows lacks: $foreign" >&2
    exit 1
  fi
  echo "smoke: $exe $(du -h "$build/$exe" | cut -f1), imports $(tr '\n' ' ' <<<"$dlls")"
done

wine=$(command -v wine64 || true)
[[ -n $wine ]] || wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine)
export WINEPREFIX=$tmp/wineprefix WINEDLLOVERRIDES="mscoree=;mshtml=" WINEDEBUG=-all WINE="$wine"
export SMOKE_BUILD=$build SMOKE_TMP=$tmp
# wineserver starts in the prefix, so the folder must exist before wineboot fills it.
mkdir -p "$WINEPREFIX"

# One wineserver for every program of the run; the first start also creates the prefix.
unshare --net --fork -- sh -c '
  ip link set lo up
  wineserver -p
  # Creating the prefix prints complaints about the missing 32-bit half; they go to a log.
  "$WINE" wineboot --init >"$SMOKE_TMP/wineboot.log" 2>&1
  rc=0
  "$WINE" "$SMOKE_BUILD/smoke.exe" || rc=$?
  if [ "$rc" -eq 0 ]; then
    ctest --test-dir "$SMOKE_BUILD" --output-on-failure || rc=$?
  fi
  wineserver -k
  exit "$rc"
'
echo "smoke: passed"
