#!/usr/bin/env bash
# Runs the cross-built unit tests through ctest, then drives toolchain-smoke.exe
# and dialog-harness.exe under Wine on the X display already set (run.sh starts a
# private Xvfb with openbox), with keys as a user presses them. Prints one line
# per failed check; exits non-zero when any failed. Screenshots go to
# <build>/screens.
set -uo pipefail
build=$1
screens=$build/screens
rm -rf "$screens"
mkdir -p "$screens"
home=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cleanup() {
  wineserver -k 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

source "$(dirname "$0")/private_wine.sh"
source "$(dirname "$0")/waits.sh"
start_private_wine "$home"

# start NAME EXE ARGS...: runs the program in the background, output in $home/NAME.out.
start() {
  local name=$1; shift
  wine "$@" >"$home/$name.out" 2>"$home/$name.err" &
  pid=$!
}
# The id of the shown window with exactly this title, once the program has
# started and shows it; empty if it never does.
window() { shown_window "$start_deadline" "$1"; }
# The first line the program printed, without the C run time's CR.
said() { head -n1 "$home/$1.out" | tr -d '\r'; }
# The program's exit status, once it has ended (killed and 124 when it has not
# after the deadline, with the screen kept as <build>/screens/stuck-<n>.png).
stuck=0
finish() {
  if wait_until "$start_deadline" "$label to end" ended "$pid"; then
    wait "$pid"; return $?
  fi
  stuck=$((stuck + 1))
  import -window root "$screens/stuck-$stuck.png"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  return 124
}
# Keys go where a user's keys go, to the window with the focus: they are
# pressed once W has it (a failed check if it never comes). The window is not
# brought to the front here: the program must give it the focus itself.
focused() {
  wait_until "$step_deadline" "the $2 to have the focus" takes_keys "$1" && return 0
  fail "$label: $2 does not have the focus"
  return 1
}
keys() { focused "$1" "$2" && xdotool key "${@:3}"; }
typed() { focused "$1" "$2" && xdotool type --delay 60 "$3"; }
# A key left down (a run that ends between a key press and its release) would
# answer every later box and dialog: let go of all the keys used here.
release() { xdotool keyup Return Escape Tab Down BackSpace 2>/dev/null; }

# --- Unit tests, through ctest's emulator ---------------------------------------
ctest --test-dir "$build" --output-on-failure >"$home/ctest.log" 2>&1 || { cat "$home/ctest.log"; fail "ctest"; }

# --- The libraries ------------------------------------------------------------
# Only Windows' own DLLs are imported: each is one of the prefix's system DLLs.
for exe in toolchain-smoke.exe dialog-harness.exe; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$build/$exe" | awk '/DLL Name:/ { print $3 }'); do
    [ -n "$(find "$WINEPREFIX/drive_c/windows/system32" -maxdepth 1 -iname "$dll" -print -quit)" ] \
      || fail "$exe imports $dll, which Windows does not have"
  done
done

label=toolchain-smoke
start smoke "$build/toolchain-smoke.exe"
w=$(window "toolchain smoke")
if [ -z "$w" ]; then
  fail "toolchain-smoke: no window"; cat "$home/smoke.out" "$home/smoke.err"
else
  # It reads its first frame's pixels back, then says "ready".
  wait_until "$step_deadline" "toolchain-smoke's 'ready'" grep -q '^ready' "$home/smoke.out" \
    || fail "toolchain-smoke: it never said 'ready'"
  tr -d '\r' <"$home/smoke.out" >"$home/smoke.txt"
  import -window root "$screens/toolchain-smoke.png"
  # The red quad in the middle, the blue clear colour in the corner.
  grep -q '^centre 230 40 20 corner 2[56] 51 153$' "$home/smoke.txt" || fail "toolchain-smoke: $(grep -E '^(centre|FAIL)' "$home/smoke.txt")"
  keys "$w" window Escape
  release
fi
finish; status=$?
[ $status -eq 0 ] || { fail "toolchain-smoke: status $status"; cat "$home/smoke.out"; }

# --- The settings dialog and the message boxes ---------------------------------
# Each case: the harness's arguments, the keys, then the line it prints.
# "type:TEXT" types TEXT into the dialog; "box:KEY" waits for the message box
# "Olvaren" and answers it with KEY; other steps are keys for the dialog.
# Tab from the mode list reaches the full-screen radio button; Down moves to the
# windowed one and checks it, which selects the width. A box's Return takes its
# first button; a signal answers No (or Cancel) by itself.
# Over the screen's own modes the list starts with the largest, deepest one: on
# this 24-bit Xvfb screen, its own size in 32 bits, the desktop's mode.
screen=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { print $2 }')
cases=(
  "dialog|Return|result 1 mode 1024x768x32 full-screen"
  "screen-dialog|Return|result 1 mode ${screen}x32 full-screen"
  "dialog|Escape|result 2 mode 0x0x0 full-screen"
  "dialog|Down Return|result 1 mode 800x600x32 full-screen"
  "dialog|Tab Down type:1000 Return|result 1 mode 1000x750x16 windowed"
  "dialog|Tab Down type:300 Return box:Return Return|result 1 mode 320x240x16 windowed"
  "dialog|Tab Down Tab type:100 Return box:Return Return|result 1 mode 640x240x16 windowed"
  "dialog|Tab Down BackSpace Return box:Return type:800 Return|result 1 mode 800x600x16 windowed"
  "dialog|Tab Down type:12345678901 Return|result 1 mode 123456789x92592591x16 windowed"
  "dialog-interrupt||result 2 mode 0x0x0 full-screen"
  "box 0x14|box:Return|answer 6"
  "box 0x30|box:Return|answer 1"
  "box-interrupt||answer 7"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r arguments steps expected <<<"$entry"
  label="$arguments ($steps)"
  # shellcheck disable=SC2086
  start harness "$build/dialog-harness.exe" $arguments
  if [[ $arguments == *dialog* && -n $steps ]]; then
    w=$(window "Olvaren Display Settings")
    if [ -z "$w" ]; then fail "$label: no dialog"; finish; continue; fi
    [ -f "$screens/dialog.png" ] || import -window root "$screens/dialog.png"
  fi
  for step in $steps; do
    case $step in
      type:*) typed "$w" dialog "${step#type:}" ;;
      box:*)
        b=$(window "Olvaren")
        if [ -z "$b" ]; then fail "$label: no message box"; break; fi
        [ -f "$screens/box.png" ] || import -window root "$screens/box.png"
        keys "$b" box "${step#box:}" ;;
      *) keys "$w" dialog "$step" ;;
    esac
  done
  finish; status=$?
  release
  got=$(said harness)
  [ $status -eq 0 ] && [ "$got" = "$expected" ] || fail "$label: '$got' (status $status), expected '$expected'"
done

[ $failures -eq 0 ] && echo "windows checks: all passed"
exit $((failures > 0))
