#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) into build-fuzz/ and
# runs each for the given number of seconds (default 60), seeded from the shared
# fixtures and the generated data. New crashes are kept in fuzz-crashes/<target>/.
#   scripts/fuzz.sh [seconds] [target ...]     targets: png 3ds music
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(png 3ds music)
bash scripts/bootstrap.sh
[ -d build/data ] || bash scripts/build.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DOLVAREN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")
fixtures=../shared/fixtures
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus-$t
  mkdir -p "$corpus" "fuzz-crashes/$t"
  case $t in
    png) cp -n "$fixtures"/png/*.png build/data/*.png "$corpus"/ 2>/dev/null || true ;;
    3ds) cp -n "$fixtures"/3ds/*.3ds "$fixtures"/3ds/*.3DS build/data/*.3ds "$corpus"/ 2>/dev/null || true ;;
    music) cp -n "$fixtures"/modules/*.xm "$fixtures"/modules/*.mod "$fixtures"/modules/*.s3m build/data/music.xm "$corpus"/ 2>/dev/null || true ;;
  esac
  echo "== fuzz_$t for $seconds s =="
  ASAN_OPTIONS=detect_leaks=0 ./build-fuzz/tests/fuzz/fuzz_$t "$corpus" -max_total_time="$seconds" \
    -artifact_prefix="fuzz-crashes/$t/" -max_len=400000 -rss_limit_mb=4096 -print_final_stats=1 2>&1 |
    grep -E "^(#|stat::|==|SUMMARY|artifact)" | tail -12 || true
done
bash scripts/fuzz-keep.sh "${targets[@]}"
