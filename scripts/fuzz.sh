#!/usr/bin/env bash
# Fuzzes the invoice reader for a given time with libFuzzer.
#   scripts/fuzz.sh SECONDS
#   BUILD_DIR=dir   the sanitizer build to use (default build-asan); it is
#                   configured and built here only when dir/fuzz/fuzz_read
#                   does not exist yet
#   FUZZ_LARGE=1    long invoices instead: seeds of 2,000 to 3,000 lines,
#                   inputs up to 1 MiB, so that the lines are read in runs on
#                   several threads; a corpus of its own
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

# A compact invoice of N lines whose arrays shift against each other: some
# lines lack a quantity, a price or a description, some names are empty,
# percents come from the line's subtotal or from the item.
long_invoice() {
  awk -v n="$1" 'BEGIN {
    printf "<?xml version=\"1.0\"?>\n<Invoice xmlns:cbc=\"urn:c\" xmlns:cac=\"urn:a\"><cbc:ID>F-%d</cbc:ID>\n", n
    for (i = 1; i <= n; i++) {
      printf "<cac:InvoiceLine><cbc:ID>%d</cbc:ID>", i
      if (i % 3) printf "<cbc:InvoicedQuantity>%d</cbc:InvoicedQuantity>", i % 7
      printf "<cbc:LineExtensionAmount>%d.%02d</cbc:LineExtensionAmount>", i, i % 100
      if (i % 5 == 0) printf "<cac:TaxTotal><cbc:TaxAmount>1.5</cbc:TaxAmount><cac:TaxSubtotal><cbc:Percent>9</cbc:Percent></cac:TaxSubtotal></cac:TaxTotal>"
      printf "<cac:Item><cbc:Name>%s</cbc:Name>", (i % 11 ? "n" i : "")
      if (i % 4 == 1) printf "<cbc:Description>d</cbc:Description>"
      printf "<cac:ClassifiedTaxCategory><cbc:Percent>21</cbc:Percent></cac:ClassifiedTaxCategory></cac:Item>"
      if (i % 2) printf "<cac:Price><cbc:PriceAmount>%d</cbc:PriceAmount></cac:Price>", i
      printf "</cac:InvoiceLine>\n"
    }
    printf "</Invoice>\n"
  }'
}

max_len=32768
timeout=30
if [ "${FUZZ_LARGE:-0}" = "1" ]; then
  corpus="$build/fuzz-corpus-large"
  max_len=1048576
  timeout=120
  mkdir -p "$corpus"
  for n in 2000 2400 2800 3000; do
    long_invoice "$n" > "$corpus/seed-$n-lines.xml"
  done
else
  corpus="$build/fuzz-corpus"
  mkdir -p "$corpus"
  cp -f fuzz/seeds/*.xml "$corpus"/
  if [ -d tests/data ]; then
    find tests/data -name '*.xml' -size -64k -print0 | while IFS= read -r -d '' f; do
      cp -f "$f" "$corpus/data-$(echo "$f" | tr '/' '_')"
    done
  fi
fi
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

log="$build/fuzz-$(basename "$corpus")-last.log"
echo "== fuzzing $fuzzer for $seconds s (corpus $corpus: $(ls "$corpus" | wc -l) files) =="
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$fuzzer" "$corpus" \
    -max_total_time="$seconds" \
    -dict=fuzz/ubl.dict \
    -rss_limit_mb=4096 \
    -max_len="$max_len" \
    -timeout="$timeout" \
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
