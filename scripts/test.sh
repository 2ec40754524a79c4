#!/usr/bin/env bash
# Sets up and builds everything, then runs every test: in the normal build
# (build/, with a short capture under valgrind), again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, leak checking on
# (build-asan/), and the music's threads under ThreadSanitizer (build-tsan/);
# then makes both release packages (dist/) and, under Wine, runs the Windows
# zip's programs (unzipped), the cross-built unit tests, the fuzz corpora through
# the Windows loaders and the Windows toolchain's own checks.
#
# The sanitizers' build and the Windows libraries (built once, into a cache)
# are made at low priority while the normal build's tests run: those tests
# spend much of their time waiting for windows and for the music, and wait for
# states, not times, so a busy machine does not fail them. Each stage's time is
# printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
logs=$(mktemp -d) unpacked=""
cleanup() {
  # A run that stops early takes its background jobs (each a process group) with it.
  local group
  for group in $(cat "$logs/groups" 2>/dev/null); do kill -- -"$group" 2>/dev/null || true; done
  rm -rf "$logs" ${unpacked:+"$unpacked"}
}
trap cleanup EXIT

times=()
stage_name="" stage_start=$SECONDS
stage() {  # ends the stage under way (its time is kept) and begins the one named
  [ -n "$stage_name" ] && times+=("$(printf '%-44s %3d min %02d s' "$stage_name" $(((SECONDS - stage_start) / 60)) $(((SECONDS - stage_start) % 60)))")
  stage_name=$1 stage_start=$SECONDS
  [ -n "$1" ] && echo "== $1 =="
  return 0
}
# A job started in the background at low priority, in a process group of its
# own: its output kept, and shown if it fails.
background() {  # name command...
  local name=$1; shift
  setsid bash -c 'nice -n 10 "$@" >"$0.log" 2>&1; echo $? >"$0.status"' "$logs/$name" "$@" &
  echo $! >>"$logs/groups"
}
finish() {  # name: waits for the background job; fails the run with its output if it failed
  while [ ! -f "$logs/$1.status" ]; do sleep 1; done
  if [ "$(cat "$logs/$1.status")" != 0 ]; then
    cat "$logs/$1.log" >&2
    echo "test: $1 failed" >&2
    exit 1
  fi
}

stage "packages and the build"
bash scripts/build.sh "$@"
background asan-build env BUILD_DIR=build-asan bash scripts/build.sh -DOLVAREN_SANITIZE=ON "$@"
background windows-libraries bash scripts/windows-deps.sh
stage "tests (the sanitizers' build and the Windows libraries beside)"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 900)

stage "the music's threads under ThreadSanitizer"
cmake -S . -B build-tsan -DOLVAREN_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build-tsan -j"$jobs" --target test_music
TSAN_OPTIONS=halt_on_error=1 ./build-tsan/tests/test_music --gtest_filter='MusicThreads.*:MusicOutput.*'

stage "the sanitizers' build, what is left of it"
finish asan-build
stage "the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# Every test and every program they start: the system libraries' process-long
# caches are not leaks; and llvmpipe draws on the calling thread, since the leak
# checker's stop-the-world crashes on Mesa's rasterizer threads now and then.
(
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
  export LP_NUM_THREADS=0
  cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 900
)

stage "the Windows libraries, what is left of them"
finish windows-libraries
stage "both release packages"
bash scripts/package.sh
stage "the Windows zip's programs under Wine"
unpacked=$(mktemp -d)
unzip -q dist/saltglass-*-windows-x86_64.zip -d "$unpacked"
folder=$(echo "$unpacked"/saltglass-*)
LINUX_CAPTURE=$PWD/build/saltglass-capture bash tests/support/with-x.sh \
  bash tests/windows/programs_test.sh "$folder" "$folder/data"
stage "the Windows unit tests and fuzz corpora under Wine"
# The cross-built unit tests and the fuzz corpora through the Windows loaders,
# under wine (a prefix of their own).
(cd build-windows && WINEPREFIX="$unpacked/wine" bash ../tests/support/with-x.sh ctest -j1 --output-on-failure)
stage "the Windows toolchain's checks"
bash tests/windows/run.sh
stage ""
echo "== every test passed; the stages took:"
printf '  %s\n' "${times[@]}"
echo "  in all: $((SECONDS / 60)) min $((SECONDS % 60)) s"
