#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each from its committed seed corpus for a
# bounded time. New inputs the fuzzer finds go to a scratch copy, so the tree is
# left as it was. A crash, a leak, undefined behaviour or a hang fails the run,
# and the input that caused it is kept in the build folder and named.
#
# Usage: tools/fuzz.sh [seconds per target, default 60]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BRAMBLE_FUZZ_BUILD_DIR:-$top/build/fuzz}
seconds=${1:-${BRAMBLE_FUZZ_SECONDS:-60}}
targets=(zip_reader_fuzz ini_reader_fuzz layout_reader_fuzz bridge_frame_fuzz)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRAMBLE_FUZZ=ON -DBRAMBLE_BUILD_TESTS=OFF -DBRAMBLE_NETWORK_PROFILE=loopback \
  "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzzers

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for target in "${targets[@]}"; do
  scratch=$(mktemp -d)
  cp -r "$top/tests/fuzz/corpus/${target%_fuzz}/." "$scratch/"
  artifacts=$build/artifacts/$target/
  mkdir -p "$artifacts"
  echo "fuzz.sh: $target for $seconds s"
  # -timeout: one input taking 10 s is a hang; -rss_limit_mb: a runaway allocation.
  if ! "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts" "$scratch" >"$build/$target.log" 2>&1; then
    failed=1
    echo "fuzz.sh: $target FAILED; the input is in $artifacts; the end of its log:"
    tail -n 60 "$build/$target.log"
  else
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$build/$target.log" | sed "s/^/  /"
  fi
  rm -rf "$scratch"
done
exit $failed
