#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build,
# then the same tests built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fuzz run of the reader.
#   FUZZ_SECONDS=N   how long the fuzz run lasts (default 60; 0 skips it)
#   QUICK=1          only the normal build's tests
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
JOBS=$(nproc)

# Tests never reach the maker's server: a test build's viewer asks a port on
# this machine, where only the end-to-end test runs a server.
#   KESTRILA_TEST_PORT=N   that port (default 47615), for two checkouts
#                          tested side by side
LOOPBACK=(-DKESTRILA_UPDATE_BASE=http://127.0.0.1:${KESTRILA_TEST_PORT:-47615})
KESTRILA_CMAKE_ARGS="${LOOPBACK[*]}" bash scripts/setup.sh

echo "== tests (RelWithDebInfo) =="
ctest --test-dir build --output-on-failure -j "$JOBS" --timeout 300

[ "${QUICK:-0}" = "1" ] && exit 0

echo "== tests (clang, ASan + UBSan) =="
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKESTRILA_SANITIZE=ON -DKESTRILA_BENCH=OFF -DKESTRILA_FUZZ=ON "${LOOPBACK[@]}"
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" --timeout 600

seconds=${FUZZ_SECONDS:-60}
if [ "$seconds" != "0" ]; then
  echo "== fuzz ($seconds s) =="
  bash scripts/fuzz.sh "$seconds"
fi
