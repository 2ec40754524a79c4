#!/usr/bin/env bash
# Runs every benchmark from the build folder (which holds data/) and prints its figures.
set -euo pipefail
cd "$(dirname "$0")/../${BUILD_DIR:-build}"
./bench/bench_display data
