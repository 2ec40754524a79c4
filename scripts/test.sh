#!/usr/bin/env bash
# Sets up and builds everything, then runs every test twice: in the normal build
# (build/) and in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# leak checking on (build-asan/). Ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
bash scripts/build.sh "$@"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 600)
echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
BUILD_DIR=build-asan bash scripts/build.sh -DOLVAREN_SANITIZE=ON "$@"
cd build-asan
ctest --output-on-failure -j"$jobs" --timeout 900
