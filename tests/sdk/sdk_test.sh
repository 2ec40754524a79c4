#!/usr/bin/env bash
# The SDK as a demo maker gets it: the engine installed into a fresh prefix,
# the example demos configured and built out of the tree against it with
# find_package(Olvaren) alone, and their own captures run for a second and a half:
# hello's logo in the middle of its blue background at one second, and scene's
# crystal lit in the middle of its floor.
# Usage: sdk_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
for file in include/olvaren/olvaren.h include/olvaren/player/player_main.h lib/cmake/Olvaren/OlvarenConfig.cmake \
            lib/cmake/Olvaren/OlvarenConfigVersion.cmake lib/pkgconfig/olvaren.pc lib/libov_player.a; do
  [ -e "$work/prefix/$file" ] || { echo "sdk: the install has no $file"; exit 1; }
done
# The pkg-config file is enough to build a demo too; it finds the prefix it was moved to.
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
[ -e "$(pkg-config --variable=libdir olvaren)/libov_player.a" ] && [ -d "$(pkg-config --variable=includedir olvaren)/olvaren/player" ] \
  || { echo "sdk: olvaren.pc points elsewhere: $(pkg-config --variable=prefix olvaren)"; exit 1; }
# Each installed header compiles alone with the package's own flags, and only the
# kit's headers are there: none of the engine's private ones, none of one platform's.
for private in music/audio_output.h music/server_latency.h music/source.h core/text_win32.h core/server_local.h; do
  [ ! -e "$work/prefix/include/olvaren/$private" ] || { echo "sdk: a private header is installed: $private"; exit 1; }
done
cflags=$(pkg-config --cflags olvaren)
headers=0
while IFS= read -r header; do
  name=${header#"$work/prefix/include/olvaren/"}
  printf '#include <olvaren/%s>\n' "$name" | g++ -std=c++17 -fsyntax-only $cflags -x c++ - 2>"$work/header.err" \
    || { echo "sdk: the installed $name does not compile alone:"; head -n 5 "$work/header.err"; exit 1; }
  headers=$((headers + 1))
done < <(find "$work/prefix/include/olvaren" -name '*.h' | sort)
[ $headers -gt 0 ] || { echo "sdk: no headers installed"; exit 1; }
flags=$(pkg-config --cflags --libs olvaren)
g++ -std=c++17 "$source/examples/hello/hello.cpp" $flags -o "$work/hello-pc" \
  || { echo "sdk: hello does not build with olvaren.pc: $flags"; exit 1; }
"$work/hello-pc" --version | grep -q "^hello 1.0" || { echo "sdk: the pkg-config build does not run"; exit 1; }

# Each example built from a copy in an empty folder, as a demo maker starts from it.
build_example() {
  cp -r "$source/examples/$1" "$work/$1"
  cmake -S "$work/$1" -B "$work/$1-build" -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log" 2>&1 \
    || { cat "$work/configure.log"; exit 1; }
  cmake --build "$work/$1-build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
  cd "$work/$1-build"
  "./$1" --version | grep -q "^$1 1.0" || { echo "sdk: $1 --version"; exit 1; }
}
pixel() { convert "frames/frame000$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | awk '{print $3}'; }
expect_pixel() {
  local seen
  seen=$(pixel "$1" "$2" "$3")
  [ "$seen" = "$4" ] || { echo "sdk: $5 ($seen at $2,$3 in frame $1)"; exit 1; }
}

build_example hello
# Its capture is the player's --capture, and says so under that name.
if ./hello --capture --fps 0 2>err.txt; then echo "sdk: --fps 0 was taken"; exit 1; fi
grep -q "^hello --capture: --fps 0" err.txt || { echo "sdk: the capture's message: $(head -1 err.txt)"; exit 1; }
./hello --capture --size 320x240 --fps 10 --to 1.5 --frames frames
[ "$(ls frames | wc -l)" = 15 ] || { echo "sdk: expected 15 frames, got $(ls frames | wc -l)"; exit 1; }
expect_pixel 10 160 120 "#FFD23F" "the logo is not in the middle at 1 s"
expect_pixel 10 5 5 "#2B59C3" "the background is not blue at 1 s"

# The lit scene: its night sky, the crystal its light shows orange, the floor.
build_example scene
./scene --capture --size 320x240 --fps 10 --to 1.5 --frames frames
expect_pixel 10 5 5 "#0A0D1A" "the sky is not behind the scene at 1 s"
expect_pixel 10 160 105 "#FF9248" "the lit crystal is not in the middle at 1 s"
expect_pixel 10 160 200 "#54585F" "the lit floor is not below it at 1 s"
echo "sdk: installed, built both examples against it; hello's capture shows the logo on blue, scene's the lit crystal"
