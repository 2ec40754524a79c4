#!/usr/bin/env bash
# Runs every benchmark from the build folder (which holds data/) and prints its figures.
# Where the demo's data is not generated yet, stand-ins are used and said so.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/${BUILD_DIR:-build}"
./bench/bench_display data
if [ -d data ]; then ./bench/bench_images .; fi
module=data/music.xm
if [ ! -f "$module" ]; then
  module="$root/../shared/fixtures/modules/gl117_computa2.xm"
  echo "no data/music.xm: measuring the fixture module $module"
fi
./bench/bench_music "$module"
if [ -f data/cubes.3ds ]; then
  ./bench/bench_engine
else
  echo "no demo scenes in data/: measuring the fixture scenes"
  ./bench/bench_engine "$root"/../shared/fixtures/3ds/*.3ds "$root"/../shared/fixtures/3ds/*.3DS
fi
./bench/bench_capture bench-capture.json
