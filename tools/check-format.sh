#!/usr/bin/env bash
# Checks that every tracked C/C++ file (and the C++ templates CMake fills in)
# is formatted by the repository's .clang-format; lists the files that drift.
# Usage: tools/check-format.sh [--fix]   (--fix rewrites the drifting files)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
clang_format=${CLANG_FORMAT:-clang-format-14}

fix=0
case ${1:-} in
  --fix) fix=1 ;;
  "") ;;
  *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

# One clang-format run over the sources; it names each drifting file in its
# "file:line:col: error:" lines.
mapfile -t drift < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' |
  xargs -0 "$clang_format" --style=file --dry-run -Werror 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)

# A template such as embedded_package_posix.cc.in is formatted as the file it becomes.
mapfile -t templates < <(git ls-files -- '*.c.in' '*.cc.in' '*.h.in')
for file in "${templates[@]}"; do
  if ! "$clang_format" --style=file --assume-filename="${file%.in}" --dry-run -Werror \
      <"$file" >/dev/null 2>&1; then
    drift+=("$file")
  fi
done

if ((${#drift[@]} == 0)); then
  echo "check-format: every file follows .clang-format"
  exit 0
fi
if ((fix)); then
  for file in "${drift[@]}"; do
    formatted=$(mktemp)
    "$clang_format" --style=file --assume-filename="${file%.in}" <"$file" >"$formatted"
    cat "$formatted" >"$file"
    rm -f "$formatted"
    echo "check-format: reformatted $file"
  done
  exit 0
fi
echo "check-format: these files drift from .clang-format (tools/check-format.sh --fix mends them):" >&2
printf '  %s\n' "${drift[@]}" >&2
exit 1
