#!/usr/bin/env bash
# The demo maker's loop as a maker works it: examples/hello built against the
# installed SDK in an empty folder, played with --dev on the test's X server,
# its effect edited and rebuilt with CMake while it plays.
# - an effect whose init fails: the old picture stays and the reason is logged;
# - the background's colour changed in the code: the new colour on screen at the
#   same second (the swapped red of the red part, not a restart), and once the
#   demo maker's pause is let go, the run going on from there to its quit mark.
# The demo is paused while the builds run, so a slow machine's build cannot
# outlast the song.
# Prints how long each change took from the save to the picture.
# Usage: code_reload_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
support="$source/tests/support"
source "$support/wait.sh"
work=$(mktemp -d)
player=""
trap 'if [ -n "$player" ]; then kill -9 $player 2>/dev/null; wait $player 2>/dev/null; fi; rm -rf "$work"' EXIT
fail() { echo "code reload: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cp -r "$source/examples/hello" "$work/hello"
cmake -S "$work/hello" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log" 2>&1 \
  || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
[ -e "$work/build/hello-effects.so" ] || fail "no module beside the program"

mkdir "$work/tmp"
export TMPDIR="$work/tmp"  # the run's error log
(cd "$work/build" && exec ./hello --dev --window 320x240 --from 2.5 --stats "$work/stats.json") 2>"$work/player.err" &
player=$!
wait_until $OV_START_DEADLINE "the software-renderer question" window_named Olvaren || fail "no question: $(cat "$work/player.err")"
xdotool windowactivate --sync "$window" key Return
wait_until $OV_START_DEADLINE "the demo's window" window_named "Hello - Olvaren" || fail "no window: $(cat "$work/player.err")"
# The bottom right corner: the overlay the demo maker sees is at the top left.
corner() { timeout 10 import -window "$window" -crop 1x1+314+234 -depth 8 txt:- 2>/dev/null | tail -1 | awk '{print $3}'; }
corner_is() { [ "$(corner)" = "$1" ]; }
# Waits for the corner to show colour; the seconds it took.
wait_corner() {
  local start=$(date +%s.%N)
  wait_until $OV_START_DEADLINE "the colour $1 in the corner" corner_is "$1" || return 1
  echo "$(date +%s.%N) - $start" | bc
}
wait_corner "#D7263D" >/dev/null || fail "the red part is not on screen ($(corner))"
xdotool windowactivate --sync "$window" key space

echo "== an effect that cannot start: the old code plays on"
sed -i 's/return image != nullptr;/return image != nullptr \&\& false;/' "$work/hello/hello.cpp"
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
logged() { grep -qs "$1" "$work"/tmp/olv*; }
wait_until 60 "the run's log to name the failing effect" logged "failed to initialize" || true
logged "Effect 'logo' of type 'logo' failed to initialize" || fail "no word of the failing effect"
# The tried code has been given up: a wrong picture would be drawn on the next
# frames. Half a second is many frames (a check that something does not happen).
sleep 0.5
[ "$(corner)" = "#D7263D" ] || fail "the old picture did not stay ($(corner))"

echo "== the background's colour changed in the code"
sed -i 's/return image != nullptr \&\& false;/return image != nullptr;/' "$work/hello/hello.cpp"
sed -i 's/glClearColor(now\[0\], now\[1\], now\[2\], 1);/glClearColor(now[2], now[1], now[0], 1);/' "$work/hello/hello.cpp"
saved=$(date +%s.%N)
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
built=$(echo "$(date +%s.%N) - $saved" | bc)
waited=$(wait_corner "#3D26D7") || fail "the new colour is not on screen ($(corner)): $(cat "$work/player.err")"
echo "from the save to the new picture: $(echo "$built + $waited" | bc) s (the build $built s)"

# Let go of the pause: from about 2.6 s to the quit mark at 15.25 s. A restart
# at the reload would take 2.5 s longer.
xdotool windowactivate --sync "$window" key space
resumed=$(date +%s.%N)
ended() { ! kill -0 $player 2>/dev/null; }
wait_until 60 "the run to end at its quit mark" ended || fail "the run did not end at its quit mark"
took=$(echo "$(date +%s.%N) - $resumed" | bc)
wait $player || fail "the run ended with $?: $(cat "$work/player.err")"
player=""
# The time is what is checked here: the demo's clock, not the machine's speed,
# sets it (a restart would add 2.5 s).
awk -v s="$took" 'BEGIN {exit !(s > 10.5 && s < 14.5)}' || fail "the run took $took s after the pause"
echo "code reload: the failing module left the old picture, the new code showed at the same second"
