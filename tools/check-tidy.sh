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
exec python3 "$top/tools/tidy/run_tidy.py" --top "$top" --build "$build" \
  --filter "${2:-}" --jobs "$(nproc)" --clang-tidy "${CLANG_TIDY:-clang-tidy-14}"
