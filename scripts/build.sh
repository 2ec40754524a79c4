#!/usr/bin/env bash
# Installs what is missing, configures and builds everything into build/ (or $BUILD_DIR).
# Extra arguments go to CMake's configure step (for example -DOLVAREN_SANITIZE=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
