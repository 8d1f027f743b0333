#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the programs' own sources in
# a configured and built tree's compile_commands.json: not the tests, the test
# support, the benchmarks or generated files. Any warning fails. A source whose
# preprocessed text, flags, checks and clang-tidy are unchanged since a clean
# run is not analysed again (tools/tidy/run_tidy.py; the stamps live outside
# the clone, in $BRAMBLE_TIDY_CACHE or ~/.cache/bramble/clang-tidy).
# The build must have run: the window sources include generated headers.
# Usage: tools/check-tidy.sh BUILD_DIR [file regex]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [file regex]}" && pwd)
filter=${2:-}
extra=()
# The Windows build (mingw-w64): clang parses its sources for the mingw target
# with the cross compiler's own C++ headers. Its portable sources are the Linux
# build's too and analysed there, so by default only the Win32 files are.
if grep -q '^BRAMBLE_WIN_DEPS:PATH=.' "$build/CMakeCache.txt" 2>/dev/null; then
  filter=${filter:-'(^|/|_)win32[^/]*\.cc$'}
  extra+=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++
          --extra-arg=-Wno-unknown-warning-option)
  while read -r dir; do
    [[ $dir == */c++* ]] && extra+=("--extra-arg=-isystem$dir")
  done < <(x86_64-w64-mingw32-g++-posix -E -x c++ - -v </dev/null 2>&1 |
           sed -n '/#include <...> search starts here/,/End of search/p' | sed -n 's/^ //p')
fi
exec python3 "$top/tools/tidy/run_tidy.py" --top "$top" --build "$build" \
  --filter "$filter" --jobs "$(nproc)" --clang-tidy "${CLANG_TIDY:-clang-tidy-14}" "${extra[@]}"
