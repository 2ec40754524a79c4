#!/usr/bin/env bash
# Sets up and builds everything, then runs every test: in the normal build
# (build/, with a short capture under valgrind), again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, leak checking on
# (build-asan/), and the music's threads under ThreadSanitizer (build-tsan/);
# then makes both release packages (dist/) and, under Wine, runs the Windows
# zip's programs (unzipped), the cross-built unit tests, the fuzz corpora through
# the Windows loaders and the Windows toolchain's own checks.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
bash scripts/build.sh "$@"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 900)
echo "== the music's threads under ThreadSanitizer =="
cmake -S . -B build-tsan -DOLVAREN_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build-tsan -j"$jobs" --target test_music
TSAN_OPTIONS=halt_on_error=1 ./build-tsan/tests/test_music --gtest_filter='MusicThreads.*:MusicOutput.*'
echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
BUILD_DIR=build-asan bash scripts/build.sh -DOLVAREN_SANITIZE=ON "$@"
# Every test and every program they start: the system libraries' process-long
# caches are not leaks; and llvmpipe draws on the calling thread, since the leak
# checker's stop-the-world crashes on Mesa's rasterizer threads now and then.
(
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
  export LP_NUM_THREADS=0
  cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 900
)
echo "== both release packages; the Windows zip's programs under Wine =="
bash scripts/package.sh
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q dist/saltglass-*-windows-x86_64.zip -d "$unpacked"
folder=$(echo "$unpacked"/saltglass-*)
LINUX_CAPTURE=$PWD/build/saltglass-capture bash tests/support/with-x.sh \
  bash tests/windows/programs_test.sh "$folder" "$folder/data"
# The cross-built unit tests and the fuzz corpora through the Windows loaders,
# under wine (a prefix of their own).
(cd build-windows && WINEPREFIX="$unpacked/wine" bash ../tests/support/with-x.sh ctest -j1 --output-on-failure)
bash tests/windows/run.sh
