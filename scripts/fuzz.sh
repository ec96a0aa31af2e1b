#!/usr/bin/env bash
# Fuzzes the invoice reader for a given time with libFuzzer.
#   scripts/fuzz.sh SECONDS
#   BUILD_DIR=dir   the sanitizer build to use (default build-asan); it is
#                   configured and built here only when dir/fuzz/fuzz_read
#                   does not exist yet
# The seeds (fuzz/seeds and the XML files under tests/data) are copied into
# a work corpus in the build folder, which grows from run to run. Crashes and
# broken expectations are written to dir/fuzz-artifacts/; the exit status is
# then non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: $0 SECONDS" >&2
  exit 2
fi
build=${BUILD_DIR:-build-asan}
fuzzer="$build/fuzz/fuzz_read"

if [ ! -x "$fuzzer" ]; then
  echo "== building $fuzzer =="
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DKESTRILA_SANITIZE=ON -DKESTRILA_BENCH=OFF -DKESTRILA_FUZZ=ON ${KESTRILA_CMAKE_ARGS:-}
  cmake --build "$build" --target fuzz_read
fi

corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
cp -f fuzz/seeds/*.xml "$corpus"/
if [ -d tests/data ]; then
  find tests/data -name '*.xml' -size -64k -print0 | while IFS= read -r -d '' f; do
    cp -f "$f" "$corpus/data-$(echo "$f" | tr '/' '_')"
  done
fi

log="$build/fuzz-last.log"
echo "== fuzzing $fuzzer for $seconds s (corpus $corpus: $(ls "$corpus" | wc -l) files) =="
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$fuzzer" "$corpus" \
    -max_total_time="$seconds" \
    -dict=fuzz/ubl.dict \
    -rss_limit_mb=4096 \
    -max_len=32768 \
    -timeout=30 \
    -print_final_stats=1 \
    -artifact_prefix="$artifacts/" \
    2>&1 | tee "$log" || status=${PIPESTATUS[0]}

runs=$(grep -Eo 'Done [0-9]+ runs' "$log" | tail -1 | grep -Eo '[0-9]+' || true)
[ -z "$runs" ] && runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -1 || true)
echo "== fuzz: ${runs:-unknown} executions in $seconds s, exit status $status =="
if [ "$status" -ne 0 ]; then
  echo "== fuzz: failure; reproducer(s) in $artifacts:" >&2
  ls -1 "$artifacts" >&2 || true
fi
exit "$status"
