# Shared by the dependency builders (tools/linux/build-deps.sh, tools/windows/build-deps.sh):
# a cache of libraries built from Debian's source packages, kept outside the clone.
#
# The caller sets `cache_root`, `key` (which names the cache; it carries a hash of the
# pinned versions and of the toolchain, so a new compiler or a new pin builds a new cache
# beside the old one) and defines `manifest`, which prints what the key hashes. A finished
# cache holds a stamp; with the stamp present the builder returns at once. The build
# happens in a temporary folder beside the cache and is moved into place only when
# everything is installed, so an interrupted build leaves no half cache.
#
# Sourced, not run.

deps_name=${deps_name:-build-deps}

die() {
  echo "$deps_name: $*" >&2
  exit 1
}

log() { printf '%s: %s\n' "$deps_name" "$*" >&2; }

installed_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }

# Fails unless each package=version is installed at exactly that version.
require_pins() {
  local pin have
  for pin in "$@"; do
    have=$(installed_version "${pin%%=*}")
    [[ $have == "${pin#*=}" ]] || die "${pin%%=*} is '${have:-not installed}', pinned ${pin#*=}; update the pin"
  done
}

# deps_start [--print-prefix | --print-key]
# Answers the two questions, or returns at once with the prefix when the cache is
# there, or else takes the machine's build lock and prepares $work, $stage and $prefix.
deps_start() {
  prefix=$cache_root/$key
  local stamp=$prefix/.stamp
  case "${1:-}" in
    --print-key)
      echo "$key"
      exit 0
      ;;
    --print-prefix)
      echo "$prefix"
      exit 0
      ;;
    "") ;;
    *) die "unknown argument $1" ;;
  esac

  if [[ -f $stamp ]]; then
    log "cache present: $prefix"
    echo "$prefix"
    exit 0
  fi

  mkdir -p "$cache_root" || die "cannot create $cache_root (run as root or set the cache root)"
  # One build per machine at a time; a second caller waits and then finds the stamp.
  exec 9>"$cache_root/.lock"
  flock 9
  if [[ -f $stamp ]]; then
    echo "$prefix"
    exit 0
  fi

  # Leftovers of builds that were killed: their owner is gone, so nobody will finish them.
  local old pid
  for old in "$cache_root"/.tmp.*; do
    [[ -d $old ]] || continue
    pid=${old##*.}
    if ! kill -0 "$pid" 2>/dev/null; then rm -rf "$old"; fi
  done

  work=$cache_root/.tmp.$key.$$
  rm -rf "$work"
  mkdir -p "$work/src" "$work/build" "$work/root"
  trap 'rm -rf "$work"' EXIT
  # Installed with DESTDIR under $work/root, configured for the final path.
  stage=$work/root$prefix
  mkdir -p "$stage/include" "$stage/lib/pkgconfig"
  timings=()
  total_start=$SECONDS
  log "building $key into $prefix (temporary: $work)"
}

run_timed() {
  local name=$1
  shift
  local start=$SECONDS
  log "$name: building"
  "$@"
  local took=$((SECONDS - start))
  timings+=("$name ${took}s")
  log "$name: done in $((took / 60))m$((took % 60))s"
}

# fetch_sources package=version...
# apt verifies every file against the dsc and the dsc against the signed archive, so
# dpkg-source's own signature check (it has no Debian keyring here) adds nothing.
fetch_sources() {
  cd "$work/src"
  # apt downloads as its unprivileged user when it can write here.
  if [[ $(id -u) -eq 0 ]] && id _apt >/dev/null 2>&1; then chown _apt "$work/src"; fi
  apt-get source --download-only -qq "$@" >"$work/build/sources.log" 2>&1 || {
    cat "$work/build/sources.log" >&2
    die "apt-get source failed: are the pinned versions still in the archive, and deb-src present (tools/deps/source-access.sh)?"
  }
  local dsc
  for dsc in *.dsc; do
    # Debian's patches applied, as in Debian's own builds.
    dpkg-source -x "$dsc" >>"$work/build/sources.log" 2>&1 || {
      cat "$work/build/sources.log" >&2
      die "dpkg-source -x $dsc failed"
    }
  done
}

srcdir() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n1; }

# cmake_dep <name> <source folder> [cmake arguments...]
# A static build of a CMake project, installed into the stage; the caller's
# `cmake_toolchain` array chooses the compilers.
cmake_dep() {
  local name=$1 source=$2
  shift 2
  local build=$work/build/$name
  cmake -S "$source" -B "$build" -G Ninja "${cmake_toolchain[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$build.configure.log" 2>&1 ||
    {
      tail -n 40 "$build.configure.log" >&2
      return 1
    }
  cmake --build "$build" -j "$jobs" >"$build.log" 2>&1 || {
    tail -n 60 "$build.log" >&2
    return 1
  }
  DESTDIR=$work/root cmake --install "$build" >>"$build.log" 2>&1
}

# Stamps the stage and moves it into place; prints the prefix last.
deps_finish() {
  # Text files written during the build name the temporary folder; they must name the cache.
  { grep -rlIF "$work/root" "$stage" || true; } | while read -r f; do
    sed -i "s|$work/root||g" "$f"
  done

  {
    manifest
    echo
    echo "built $(date -u +%Y-%m-%dT%H:%M:%SZ) in $((SECONDS - total_start))s"
    printf '%s\n' "${timings[@]}"
  } >"$stage/.stamp"

  # A folder without a stamp is an unfinished leftover; the stamped one replaces it whole.
  rm -rf "$prefix"
  mv -T "$stage" "$prefix"
  ln -sfn "$key" "$cache_root/.current.tmp"
  mv -T "$cache_root/.current.tmp" "$cache_root/current"
  log "done in $((SECONDS - total_start))s:"
  printf '  %s\n' "${timings[@]}" >&2
  du -sh "$prefix"/lib/*.a >&2
  echo "$prefix"
}
