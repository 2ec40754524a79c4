#!/usr/bin/env bash
# Keeps what the fuzzers found: merges each target's working corpus
# (build-fuzz/corpus-<target>) into tests/fuzz/corpus/<target>, keeping the
# smallest inputs that reach paths the kept ones do not. The seeds themselves
# (the shared fixtures, the build's data) are never kept: only inputs the fuzzer
# made. The test command replays the kept corpora.
#   scripts/fuzz-keep.sh [target ...]     targets: png 3ds music
set -euo pipefail
cd "$(dirname "$0")/.."
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(png 3ds music)
fixtures=../shared/fixtures
for t in "${targets[@]}"; do
  keep=tests/fuzz/corpus/$t
  mkdir -p "$keep"
  [ -d build-fuzz/corpus-$t ] || continue
  before=$(ls "$keep" | wc -l)
  ASAN_OPTIONS=detect_leaks=0 ./build-fuzz/tests/fuzz/fuzz_$t -merge=1 -max_len=65536 -rss_limit_mb=4096 \
    "$keep" build-fuzz/corpus-$t >/dev/null 2>&1 || true
  # A kept file identical to a seed is a copy of someone else's file: drop it.
  declare -A seeds=()
  while IFS= read -r sum; do seeds[$sum]=1; done < <(
    find "$fixtures" build/data -type f \( -name '*.png' -o -iname '*.3ds' -o -name '*.xm' -o -iname '*.mod' -o -name '*.s3m' \) \
      -exec sha1sum {} + 2>/dev/null | cut -d' ' -f1)
  for f in "$keep"/*; do
    [ -f "$f" ] || continue
    sum=$(sha1sum "$f" | cut -d' ' -f1)
    [ -n "${seeds[$sum]:-}" ] && rm -f "$f"
  done
  unset seeds
  echo "kept corpus $t: $before -> $(ls "$keep" | wc -l) inputs, $(du -sh "$keep" | cut -f1)"
done
