#!/usr/bin/env bash
# Installs the missing Debian packages of scripts/packages.txt, then configures
# and builds the project into build/. POMURO_WERROR=ON makes warnings errors.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mapfile -t wanted < <(grep -v '^\s*#' "$here/scripts/packages.txt" | grep -v '^\s*$')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DPOMURO_WERROR=${POMURO_WERROR:-OFF}")
# A compiler cache, where one is installed, makes rebuilds of other folders quick.
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$here/build" -G Ninja "${options[@]}"
cmake --build "$here/build"
