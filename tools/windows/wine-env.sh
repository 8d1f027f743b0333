# Wine for the Windows build's tests, sourced by tools/in-namespace.sh (and by
# anything else that runs the .exe files): a prefix inside the build folder and
# one persistent wineserver. Never reaches the network: callers run it inside
# the private namespace.

bramble_wine_start() {
  local build=$1
  local wine
  wine=$(command -v wine64 || true)
  [[ -n $wine ]] || wine=/usr/lib/wine/wine64
  export BRAMBLE_WINE=$wine
  export WINEPREFIX=$build/wineprefix
  # No Mono and no Gecko: the prefix asks for neither, and nothing here needs them.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  export WINEDEBUG=${WINEDEBUG:--all}
  mkdir -p "$WINEPREFIX"
  wineserver -p
  # wineboot starts Wine's own services (explorer, services.exe, ...) now, with
  # their output in a log. Started later by a test program instead, they would
  # inherit its output pipe and keep whoever reads it (ctest) waiting for the end.
  "$wine" wineboot --init >"$build/wineboot.log" 2>&1
  return 0
}

bramble_wine_stop() {
  wineserver -k 2>/dev/null || true
}
