#!/usr/bin/env bash
# Installs the Debian packages the viewer needs (only those missing), then
# configures and builds everything into build/.
#   scripts/setup.sh            install + build (Release with debug info)
#   scripts/setup.sh --no-build install only
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-translations-l10n libgl-dev
  libpugixml-dev libexpat1-dev libgtest-dev libbenchmark-dev libxml2-utils
  clang libclang-rt-14-dev
  python3 xvfb xauth xdotool xclip x11-utils imagemagick
  fonts-dejavu-core fonts-liberation
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = "--no-build" ] && exit 0

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KESTRILA_CMAKE_ARGS:-}
cmake --build build
