#!/usr/bin/env bash
# Cross-builds the Windows programs into build-windows/ (or the folder given):
# their libraries from the cache scripts/windows-deps.sh keeps (built once), then
# saltglass.exe and saltglass-capture.exe with MinGW-w64, with the data the Linux
# build generated (build/data: scripts/build.sh first).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
[ -f build/data/music.xm ] || { echo "windows-build: build the Linux programs first (bash scripts/build.sh)" >&2; exit 1; }
deps=$(bash scripts/windows-deps.sh)
[ -f "$deps/.complete" ] || { echo "windows-build: scripts/windows-deps.sh gave no finished prefix: '$deps'" >&2; exit 1; }
# A new prefix (the dependency script changed) leaves the old one's paths in CMake's cache.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^OV_WINDOWS_DEPS:[A-Z]*=$deps\$" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DOV_WINDOWS_DEPS="$deps" -DOV_DATA_DIR="$PWD/build/data" >/dev/null
cmake --build "$build" -j"$(nproc)"
