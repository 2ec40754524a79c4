#!/usr/bin/env bash
# The demo maker's code reload under Wine: examples/hello built for Windows with
# olvaren_add_demo (hello.exe, hello-effects.dll beside it), played with --dev and
# paused, while Windows' own copy command writes other builds of its code over
# the watched hello-effects.dll (a DLL the loader held would refuse the copy):
# - a file of garbage and a DLL without the entry point: the old picture stays,
#   and the overlay's last line says why;
# - the background's colour swapped in the code: the new colour, at the same
#   second (the overlay's time as before);
# - the first code again: the module loaded before is let go and its copy in the
#   temporary folder removed; once the pause is let go, the run plays on to its
#   quit mark, and no copy is left.
# Prints how long each reload took from the copy to the picture.
# Usage: code_reload_test.sh TESTS_BUILD_DIR SOURCE_DIR
#   TESTS_BUILD_DIR: the Windows build's tests/ folder (hello/ and variants/).
# Needs an X display with a window manager (tests/support/with-x.sh).
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
for tool in wine wineboot wineserver winepath x86_64-w64-mingw32-objdump xdotool import python3; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
player=""
cleanup() {
  if [ -n "$player" ]; then kill -9 "$player" 2>/dev/null; wait "$player" 2>/dev/null; fi
  wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "code reload under Wine: $*"; exit 1; }

# --- The module as the build makes it ------------------------------------------
# It imports the engine from the program (no second copy), and exports only
# its entry point.
dump=$(x86_64-w64-mingw32-objdump -p "$build/hello/hello-effects.dll")
grep -q "DLL Name: hello.exe" <<<"$dump" || fail "hello-effects.dll imports nothing from hello.exe"
exports=$(awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && NF == 0 { on = 0 } on { print $NF }' <<<"$dump")
[ "$exports" = ovDemoModule ] || fail "hello-effects.dll exports '$(echo $exports)', not ovDemoModule alone"

export HOME=$work/home
mkdir -p "$HOME"
source "$source/tests/windows/private_wine.sh"
source "$source/tests/windows/waits.sh"
start_private_wine "$HOME" || true  # a server already running (wineboot started it) is kept

# The maker's folder, C:\hello, and the other builds beside it.
app=$WINEPREFIX/drive_c/hello
variants=$WINEPREFIX/drive_c/variants
mkdir -p "$app" "$variants"
cp "$build/hello/hello.exe" "$build/hello/hello-effects.dll" "$app/"
cp -rL "$source/examples/hello/data" "$app/data"
cp "$build/hello/hello-effects.dll" "$variants/first.dll"
cp "$build/variants/hello-swapped.dll" "$variants/swapped.dll"
cp "$build/variants/hello-no-entry.dll" "$variants/no-entry.dll"
printf 'not a DLL\n%.0s' $(seq 1600) >"$variants/garbage.dll"

# The module's copies the player loads, in the user's temporary folder.
copies() { find "$WINEPREFIX/drive_c/users" -iname 'olvmodule*.dll' 2>/dev/null | wc -l; }

(cd "$app" && exec wine ./hello.exe --dev --mute --window 960x240 --from 2.5) >"$work/player.out" 2>"$work/player.err" &
player=$!
# llvmpipe draws on the processor: the question about it, answered Yes.
question=$(shown_window "$start_deadline" Olvaren)
[ -n "$question" ] || fail "no question about the software renderer: $(tr -d '\r' <"$work/player.err")"
press "$question" "the question" Return || fail "the question never took keys"
window=$(shown_window "$start_deadline" "Hello - Olvaren")
[ -n "$window" ] || fail "no window: $(tr -d '\r' <"$work/player.err")"

# The bottom right corner: the overlay is at the top left.
corner() { import -window "$window" -crop 1x1+954+234 -depth 8 txt:- 2>/dev/null | tail -1 | awk '{print $3}'; }
# Waits for the corner to show the colour; the seconds it took.
corner_is() { [ "$(corner)" = "$1" ]; }
wait_corner() {
  local start
  start=$(date +%s.%N)
  wait_until "$step_deadline" "the colour $1 in the corner" corner_is "$1" || return 1
  echo "$(date +%s.%N) - $start" | bc
}
# The overlay's lines as the window shows them, blanks squeezed.
overlay() {
  import -window "$window" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null
  python3 "$source/tests/support/overlay_text.py" "$work/shot.ppm" "$source/resources/font5x7.cpp" | tr -s ' '
}
# Whether the overlay's time is the paused one: a replay lands on the first of
# its 60 steps a second at or after the second it was asked for, so one step on
# (and the overlay rounds to hundredths).
same_second() {
  awk -v a="$(overlay | head -n1 | awk '{print $2}')" -v b="$(awk '{print $2}' <<<"$paused")" \
    'BEGIN { d = a - b; exit !(d > -0.006 && d < 1 / 60 + 0.006) }'
}
keys() { press "$window" "the player" "$@" || fail "the player never took keys"; }
# Copies the file over the watched module as a Windows build would write it.
build_writes() {
  wine cmd /c copy /y "$(winepath -w "$variants/$1")" 'C:\hello\hello-effects.dll' >"$work/copy.out" 2>&1 \
    || fail "Windows' copy over the watched module failed: $(tr -d '\r' <"$work/copy.out")"
  cmp -s "$variants/$1" "$app/hello-effects.dll" || fail "the copy of $1 did not replace the watched module"
}
# Waits for the overlay's last line; fails with what it shows.
note_is() { [ "$(overlay | tail -n1)" = "$1" ]; }
wait_note() {
  wait_until "$step_deadline" "the overlay's last line '$1'" note_is "$1" \
    || fail "the overlay's last line is not '$1': $(overlay | tr '\n' '|')"
}
# Whether the overlay shows the paused time; that line in $paused.
shows_paused() { paused=$(overlay | head -n1); [[ $paused == "TIME "*" S PAUSED" ]]; }

# The first picture is drawn once the data has loaded.
wait_until "$start_deadline" "the first picture" corner_is "#D7263D" \
  || fail "the red part is not on screen ($(corner)): $(tr -d '\r' <"$work/player.err")"
keys space
keys F1
wait_until "$step_deadline" "the overlay with the paused time" shows_paused \
  || fail "the overlay does not show the paused time: $(overlay | tr '\n' '|')"

echo "== modules that do not load: the old picture stays, the overlay says why"
cases=(
  "garbage.dll|NOT RELOADED: C:/HELLO/HELLO-EFFECTS.DLL CANNOT BE LOADED ERROR 193"
  "no-entry.dll|NOT RELOADED: C:/HELLO/HELLO-EFFECTS.DLL HAS NO ENTRY POINT OVDEMOMODULE OV DEMO"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file note <<<"$entry"
  build_writes "$file"
  wait_note "$note"
  [ "$(corner)" = "#D7263D" ] || fail "$file: the old picture did not stay ($(corner))"
  same_second || fail "$file: the time moved: $(overlay | head -n1), was $paused"
done
[ "$(copies)" = 0 ] || fail "a module that did not load left its copy"

echo "== the background's colour changed in the code"
build_writes swapped.dll
waited=$(wait_corner "#3D26D7") || fail "the new colour is not on screen ($(corner)): $(overlay | tr '\n' '|')"
echo "from the copy to the new picture: $waited s"
wait_note "RELOADED C:/HELLO/HELLO-EFFECTS.DLL"
same_second || fail "the new code did not replay to the same second: $(overlay | head -n1), was $paused"
[ "$(copies)" = 1 ] || fail "$(copies) copies of the module in the temporary folder, expected the loaded one"

echo "== the first code again: the module before it is let go"
build_writes first.dll
waited=$(wait_corner "#D7263D") || fail "the first colour is not back ($(corner)): $(overlay | tr '\n' '|')"
echo "from the copy to the picture: $waited s"
same_second || fail "the time moved: $(overlay | head -n1), was $paused"
[ "$(copies)" = 1 ] || fail "$(copies) copies of the module in the temporary folder: the one let go was not removed"

# The pause let go: from about 2.6 s on to the quit mark at 15.25 s.
keys space
# 12.65 s of the run in real time (frames are dropped, not slowed, on a busy
# machine); the deadline leaves room for a slow start and end.
wait_until 120 "the run to reach its quit mark" ended "$player" || fail "the run did not end at its quit mark"
status=0
wait "$player" || status=$?
player=""
[ $status -eq 0 ] || fail "the run ended with status $status: $(tr -d '\r' <"$work/player.err")"
[ "$(copies)" = 0 ] || fail "the run ended with $(copies) copies of the module left"
echo "code reload under Wine: refused modules left the old picture, new code showed at the same second"
