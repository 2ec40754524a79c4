#!/usr/bin/env bash
# Sets up and builds everything (the demo's data included), then starts the demo
# from the build folder, which holds data/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd "${BUILD_DIR:-build}"
if [ ! -x ./saltglass ]; then
  echo "run-demo: the saltglass program is not part of this build yet" >&2
  exit 1
fi
exec ./saltglass
