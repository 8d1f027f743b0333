#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the programs' own sources in
# a configured build tree's compile_commands.json: not the tests, the test
# support, the benchmarks or generated files. Any warning fails.
# Usage: tools/check-tidy.sh BUILD_DIR [file regex]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [file regex]}" && pwd)
filter=${2:-}
run_clang_tidy=${RUN_CLANG_TIDY:-run-clang-tidy-14}
clang_tidy=${CLANG_TIDY:-clang-tidy-14}

mapfile -t files < <(python3 - "$top" "$build/compile_commands.json" "$filter" <<'PY'
import json, re, sys
top, database, pattern = sys.argv[1], sys.argv[2], sys.argv[3]
seen = set()
for entry in json.load(open(database)):
    path = entry["file"]
    if not path.startswith(top + "/"):
        continue
    rel = path[len(top) + 1:]
    parts = rel.split("/")
    if parts[0] in ("build", "tests", "bench") or "tests" in parts[:-1] or rel.endswith("_test.cc"):
        continue
    if pattern and not re.search(pattern, rel):
        continue
    if rel not in seen:
        seen.add(rel)
        print(path)
PY
)
if ((${#files[@]} == 0)); then
  echo "check-tidy: no sources matched" >&2
  exit 2
fi
echo "check-tidy: ${#files[@]} sources"
# -quiet keeps the per-file statistics out; the checks' own warnings still show.
"$run_clang_tidy" -quiet -clang-tidy-binary "$(command -v "$clang_tidy")" -p "$build" \
  -j "$(nproc)" "${files[@]}"
