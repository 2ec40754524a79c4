#!/usr/bin/env bash
# Cross-builds the Windows smoke programs (the dependencies first, from their
# cache) and drives them under Wine on a private Xvfb with openbox:
#   bash tests/windows/run.sh [BUILD_DIR]      (default: build-windows-smoke)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath -m "${1:-$root/build-windows-smoke}")
prefix=$(bash "$root/scripts/windows-deps.sh")
bash "$root/tests/windows/deps_output_test.sh"
mkdir -p "$build"
# A new prefix (the script changed) leaves the old one's paths in CMake's cache.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^OV_WINDOWS_DEPS:[A-Z]*=$prefix\$" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
if ! { cmake -S "$root/tests/windows" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
         -DOV_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release && cmake --build "$build" -j2; } >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  echo "windows smoke: the build failed" >&2
  exit 1
fi
bash "$root/tests/support/with-x.sh" bash "$root/tests/windows/checks.sh" "$build"
