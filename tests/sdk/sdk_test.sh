#!/usr/bin/env bash
# The SDK as a demo maker gets it: the engine installed into a fresh prefix,
# the example demo configured and built out of the tree against it with
# find_package(Olvaren) alone, and its own capture run for a second and a half:
# its logo in the middle, its background blue at one second.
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

# Built from a copy in an empty folder, as a demo maker starts from it.
cp -r "$source/examples/hello" "$work/hello"
cmake -S "$work/hello" -B "$work/hello-build" -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/hello-build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

cd "$work/hello-build"
./hello --version | grep -q "^hello 1.0" || { echo "sdk: hello --version"; exit 1; }
# Its capture is the player's --capture, and says so under that name.
if ./hello --capture --fps 0 2>err.txt; then echo "sdk: --fps 0 was taken"; exit 1; fi
grep -q "^hello --capture: --fps 0" err.txt || { echo "sdk: the capture's message: $(head -1 err.txt)"; exit 1; }
./hello --capture --size 320x240 --fps 10 --to 1.5 --frames frames
[ "$(ls frames | wc -l)" = 15 ] || { echo "sdk: expected 15 frames, got $(ls frames | wc -l)"; exit 1; }
pixel() { convert "frames/frame000$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | awk '{print $3}'; }
middle=$(pixel 10 160 120)
corner=$(pixel 10 5 5)
[ "$middle" = "#FFD23F" ] || { echo "sdk: the logo is not in the middle at 1 s ($middle)"; exit 1; }
[ "$corner" = "#2B59C3" ] || { echo "sdk: the background is not blue at 1 s ($corner)"; exit 1; }
echo "sdk: installed, built the example against it, its capture shows the logo on blue"
