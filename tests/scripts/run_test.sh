#!/usr/bin/env bash
# scripts/run.sh in a copy of the checkout whose set-up step builds nothing:
# without a viewer it fails with a message; with one it starts it with the
# arguments it was given and ends as the viewer ends.
#   usage: run_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$source_dir/scripts/run.sh" "$work/scripts/"
echo 'exit 0' > "$work/scripts/setup.sh"
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

# No viewer: a failure, said on stderr, nothing on stdout.
bash "$work/scripts/run.sh" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -ne 0 ] || fail "without a viewer run.sh ended with status 0"
grep -q "build/app/kestrila is missing" "$work/err" || fail "without a viewer run.sh said: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "without a viewer run.sh printed on stdout: $(cat "$work/out")"

# A viewer: started with the arguments, its status passed on.
mkdir -p "$work/build/app"
printf '#!/bin/sh\necho "viewer $*"\nexit 3\n' > "$work/build/app/kestrila"
chmod +x "$work/build/app/kestrila"
bash "$work/scripts/run.sh" een twee >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 3 ] || fail "with a viewer run.sh ended with status $status, the viewer's was 3"
[ "$(cat "$work/out")" = "viewer een twee" ] || fail "with a viewer run.sh printed: $(cat "$work/out")"

[ "$failed" -eq 0 ] && echo "run.sh: both cases passed"
exit "$failed"
