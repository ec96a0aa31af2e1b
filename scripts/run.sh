#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer.
set -euo pipefail
cd "$(dirname "$0")/.."
# The viewer asks the maker's own server for a newer version.
KESTRILA_CMAKE_ARGS="-DKESTRILA_UPDATE_BASE=${KESTRILA_UPDATE_BASE:-http://www.kestrila.example}" bash scripts/setup.sh
if [ ! -x build/app/kestrila ]; then
  echo "run.sh: the build made no viewer (build/app/kestrila is missing)." >&2
  exit 1
fi
exec build/app/kestrila "$@"
