#!/usr/bin/env bash
# The Windows programs under Wine, as a user runs them from an unzipped folder:
#   bash tests/support/with-x.sh bash tests/windows/programs_test.sh BUILD_DIR DATA_DIR
# BUILD_DIR holds saltglass.exe and saltglass-capture.exe (the Windows build);
# DATA_DIR is the data a Linux build generated (<linux build>/data), whose
# saltglass-capture (<linux build>/saltglass-capture, or $LINUX_CAPTURE) draws the
# reference frames. Needs an X display with a window manager (with-x.sh gives a
# private Xvfb with openbox). Skips (77) without wine or the cross compilers.
# Prints one line per failed check and the figures; exits 1 when a check failed.
# OV_SCREENS=DIR keeps the screenshots it takes (the settings dialog) there.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR DATA_DIR" >&2
  exit 2
fi
build=$(realpath "$1")
data=$(realpath "$2")
linux_capture=${LINUX_CAPTURE:-$(dirname "$data")/saltglass-capture}

for tool in wine wineboot wineserver winepath x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-objdump xdotool xdpyinfo wmctrl import compare identify sox; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "programs_test: no X display (run it through tests/support/with-x.sh)" >&2; exit 2; }
for file in "$build/saltglass.exe" "$build/saltglass-capture.exe" "$data/music.xm" "$linux_capture"; do
  [ -e "$file" ] || { echo "programs_test: $file is missing" >&2; exit 2; }
done

work=$(mktemp -d)
# A private Wine with a HOME of its own.
export HOME=$work/home
mkdir -p "$HOME"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cleanup() {
  wineserver -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/private_wine.sh"
source "$(dirname "$0")/waits.sh"
start_private_wine "$HOME"

# The helpers, Windows programs of their own: find-window looks for a window by
# its Win32 class (which X does not show) and reads a message box's text;
# pe-resources reads a program's version and manifest as Windows does;
# console-host is a console as cmd gives one.
here=$(dirname "$0")
for helper in "find-window find_window.c" "pe-resources pe_resources.c -municode -lversion" \
              "console-host console_host.c -municode"; do
  set -- $helper
  x86_64-w64-mingw32-gcc-posix -O2 -o "$work/$1.exe" "$here/$2" "${@:3}" || { echo "FAIL: $2 does not build"; exit 1; }
done

# The folder a user unzips: both programs and data/ beside them.
app=$work/saltglass
mkdir -p "$app"
cp "$build/saltglass.exe" "$build/saltglass-capture.exe" "$app/"
cp -r "$data" "$app/data"
rm -f "$app/data/.generated"

# What the C run time prints, without its CRs.
text() { tr -d '\r' <"$1"; }
# Runs a program on a console of its own, as from cmd (console-host's options
# first); prints the console's screen ("| " and a row) and "status N".
on_console() { wine "$work/console-host.exe" "$@" 2>/dev/null | tr -d '\r'; }
# The titles of the windows the window manager lists, one a line.
titles() { wmctrl -l 2>/dev/null | awk '{ $1 = $2 = $3 = ""; sub(/^ +/, ""); print }'; }
# The id of the shown window with exactly this title, once the program has
# started and shows it; empty if it never does.
window() { shown_window "$start_deadline" "$1"; }
# The exit status of $pid once it has ended, waiting up to $1 s (killed and 124
# after that).
finish() {
  wait_until "$1" "the run to end" ended "$pid" && { wait "$pid"; return $?; }
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  return 124
}
# "(r,g,b)" of one pixel of a window or an image file.
pixel() {
  if [[ $1 == [0-9]* ]]; then import -window "$1" -depth 8 -crop "1x1+$2+$3" txt:- 2>/dev/null
  else convert "$1" -depth 8 -crop "1x1+$2+$3" txt:- 2>/dev/null; fi | grep -o '([0-9,]*)' | head -n1
}
# Waits for the pixel at 8,8 of window $1 to be $2; prints the last colour
# seen, and fails when it never was that one.
wait_colour() {
  seen_colour=""
  wait_until "$step_deadline" "the colour $2 at 8,8" colour_is "$1" "$2"
  local status=$?
  echo "$seen_colour"
  return $status
}
colour_is() { seen_colour=$(pixel "$1" 8 8); [ "$seen_colour" = "$2" ]; }
# Waits for window $1 to be $2 (WxH) in size; prints the last size seen.
wait_size() {
  seen_size=""
  wait_until "$step_deadline" "the window to be $2" size_is "$1" "$2"
  local status=$?
  echo "$seen_size"
  return $status
}
size_is() { seen_size=$(xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry:/ { print $2 }'); [ "$seen_size" = "$2" ]; }
# Waits for the window manager to list exactly these windows (titles, one a line).
only_windows() { [ "$(titles)" = "$1" ]; }
# Whether window $1 shows a picture: more than two colours, in $work/$2.png.
shows_picture() {
  import -window "$1" "$work/$2.png" 2>/dev/null
  seen_colours=$(convert "$work/$2.png" -scale 160x90 -format %k info: 2>/dev/null)
  [ "${seen_colours:-0}" -gt 2 ]
}
# The RMS of what reached ALSA's file plugin so far, read as 16-bit stereo words
# (the whole frames written so far).
sound_rms() {
  local bytes
  bytes=$(stat -c %s "$work/sound.raw" 2>/dev/null || echo 0)
  head -c $((bytes / 4 * 4)) "$work/sound.raw" 2>/dev/null |
    sox -t raw -r 48000 -e signed -b 16 -c 2 - -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}
heard_music() { awk -v r="$(sound_rms)" 'BEGIN { exit !(r + 0 > 0.01) }'; }
# Whether window $1's picture differs from $work/player.png.
picture_moved() {
  import -window "$1" "$work/player-now.png" 2>/dev/null &&
    awk -v d="$(compare -metric AE "$work/player.png" "$work/player-now.png" null: 2>&1)" 'BEGIN { exit !(d + 0 > 0) }'
}
since() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }
log_files() { find "$WINEPREFIX/drive_c/users" -name 'olv[0-9]*' 2>/dev/null; }

# --- The libraries: only Windows' own DLLs, each one the prefix has -----------
for exe in saltglass.exe saltglass-capture.exe; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$app/$exe" | awk '/DLL Name:/ { print $3 }'); do
    [ -n "$(find "$WINEPREFIX/drive_c/windows/system32" -maxdepth 1 -iname "$dll" -print -quit)" ] \
      || fail "$exe imports $dll, which Windows does not have"
  done
done

# --- The command line ---------------------------------------------------------
# Each case: program, arguments, status, the first line and where it goes.
cases=(
  "saltglass.exe|--help|0|stdout|usage: saltglass [--window WxH | --fullscreen [WxH]] [--from S] [--mute] [--stats FILE] [--dev]"
  "saltglass.exe|--version|0|stdout|saltglass 0.1 (Olvaren demo engine)"
  "saltglass.exe|--window 12|2|stderr|saltglass: --window 12: the size must be WxH, at least 320x240"
  "saltglass-capture.exe|--help|0|stdout|usage: saltglass-capture [--size WxH] [--fps N] [--frames DIR] [--audio FILE.wav] [--video FILE.mp4]"
  "saltglass-capture.exe|--fps 0|2|stderr|saltglass-capture: --fps 0: the rate must be 1 to 240"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r exe arguments status stream expected <<<"$entry"
  # shellcheck disable=SC2086
  (cd "$work" && wine "$app/$exe" $arguments >"$work/out" 2>"$work/err")
  got=$?
  other=$([ "$stream" = stdout ] && echo err || echo out)
  line=$(text "$work/${stream#std}" | head -n1)
  [ "$got" -eq "$status" ] || fail "$exe $arguments: status $got, expected $status"
  [ "$line" = "$expected" ] || fail "$exe $arguments: '$line', expected '$expected' on $stream"
  [ "$stream" = stderr ] || [ ! -s "$work/$other" ] || fail "$exe $arguments: wrote to standard error: $(text "$work/$other")"
done

# From a console, as from cmd or PowerShell: the desktop program takes the
# console it was started from, and says there what it says on Linux.
cases=(
  "--help|0|usage: saltglass [--window WxH | --fullscreen [WxH]] [--from S] [--mute] [--stats FILE] [--dev]"
  "--window 12|2|saltglass: --window 12: the size must be WxH, at least 320x240"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r arguments status expected <<<"$entry"
  # shellcheck disable=SC2086
  screen=$(cd "$work" && on_console "$(winepath -w "$app/saltglass.exe")" $arguments)
  line=$(grep -m1 '^| .' <<<"$screen" | cut -c3-)
  [ "$line" = "$expected" ] && grep -qx "status $status" <<<"$screen" \
    || fail "saltglass.exe $arguments on a console: '$line' ($(tail -n1 <<<"$screen")), expected '$expected' (status $status)"
done

# --- The programs' files ----------------------------------------------------------
# The demo is a desktop program, the capture a console program; each carries
# the one version, its names and the manifest, as Windows reads them.
version=$(cd "$work" && wine "$app/saltglass.exe" --version 2>/dev/null | tr -d '\r' | awk '{ print $2 }')
numbers=$(awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 }' <<<"$version")
for entry in "saltglass.exe|Windows GUI" "saltglass-capture.exe|Windows CUI"; do
  IFS='|' read -r exe subsystem <<<"$entry"
  got=$(x86_64-w64-mingw32-objdump -p "$app/$exe" | awk '$1 == "Subsystem" { print $3, $4 }')
  [ "$got" = "($subsystem)" ] || fail "$exe: subsystem $got, expected ($subsystem)"
  wine "$work/pe-resources.exe" "$(winepath -w "$app/$exe")" 2>/dev/null | tr -d '\r' >"$work/resources.txt"
  for expected in "ProductName: Saltglass" "ProductVersion: $version" "FileVersion: $version" "version $numbers" \
                  "InternalName: ${exe%.exe}" "OriginalFilename: $exe" \
                  'FileDescription: Saltglass*' 'LegalCopyright: Copyright [0-9]* the Saltglass developers' \
                  '*name="Microsoft.Windows.Common-Controls" version="6.0.0.0"*' \
                  '*<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, System</dpiAwareness>*' \
                  '*<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>*' \
                  '*<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>*'; do
    found=""
    while IFS= read -r line; do
      # shellcheck disable=SC2053
      [[ $line == $expected ]] && { found=1; break; }
    done <"$work/resources.txt"
    [ -n "$found" ] || fail "$exe: its resources lack '$expected'"
  done
done
echo "files: saltglass.exe a desktop program, saltglass-capture.exe a console program, both $version with a manifest"

# Without data/ here or beside it, the program says where it looked.
mkdir -p "$work/bare"
cp "$app/saltglass-capture.exe" "$work/bare/"
(cd "$work/bare" && wine ./saltglass-capture.exe --size 320x180 --to 1 --frames f >"$work/out" 2>"$work/err")
got=$?
line=$(text "$work/err" | head -n1)
[ "$got" -ne 0 ] && [[ $line == "saltglass-capture: cannot find the demo's data folder 'data'; looked in "*bare* ]] \
  || fail "no data: status $got, '$line'"

# --- The demo as a double click starts it ----------------------------------------
# No console and no standard streams: the settings dialog and then the demo,
# no console window. Return in the dialog takes the desktop's mode full screen;
# the question about the software renderer: Return answers Yes.
(cd "$work" && exec wine start /wait /unix "$app/saltglass.exe" >"$work/player.out" 2>"$work/player.err") &
pid=$!
dialog=$(window "Olvaren Display Settings")
if [ -z "$dialog" ]; then
  fail "player: no settings dialog: $(text "$work/player.err")"
else
  # No console window beside it.
  [ "$(titles)" = "Olvaren Display Settings" ] || fail "player: with the dialog, windows: $(titles | tr '\n' ';')"
  if [ -n "${OV_SCREENS:-}" ]; then
    mkdir -p "$OV_SCREENS"
    import -frame -window "$dialog" "$OV_SCREENS/dialog.png" 2>/dev/null
  fi
  press "$dialog" "the settings dialog" Return || fail "player: the settings dialog never took keys"
  question=$(window Olvaren)
  if [ -z "$question" ]; then
    fail "player: no question about the software renderer after the dialog"
  else
    press "$question" "the question" Return || fail "player: the question never took keys"
  fi
  demo=$(window "Saltglass - Olvaren")
  if [ -z "$demo" ]; then
    fail "player: no demo after the dialog: $(text "$work/player.err")"
  else
    screen=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { print $2 }')
    size=$(wait_size "$demo" "$screen") || fail "player: full screen is $size on a $screen screen"
    # The demo opens on a plain background; its first figures come within seconds.
    wait_until "$step_deadline" "a picture full screen" shows_picture "$demo" full-screen \
      || fail "player: full screen shows ${seen_colours:-no} colours, not a picture"
    # The dialog and the question gone, and still no console window.
    wait_until "$step_deadline" "the demo's window alone" only_windows "Saltglass - Olvaren" \
      || fail "player: with the demo, windows: $(titles | tr '\n' ';')"
    press "$demo" "the demo" Escape || fail "player: the demo never took keys"
  fi
fi
finish "$step_deadline"
status=$?
[ $status -eq 0 ] || fail "player: the run from the dialog ended with status $status: $(text "$work/player.err")"

# Without a console the problem is shown in the error box and logged in %TEMP%:
# the program alone, away from its data.
mkdir -p "$work/alone"
cp "$app/saltglass.exe" "$work/alone/"
(cd "$work/alone" && exec wine start /wait /unix "$work/alone/saltglass.exe" >/dev/null 2>&1) &
pid=$!
box=$(window Olvaren)
shown=$(wine "$work/find-window.exe" "#32770" Olvaren 2>/dev/null | tr -d '\r' | tail -n +2 | tr '\n' ' ')
[ -n "$box" ] && { press "$box" "the error box" Return || fail "no console: the error box never took keys"; }
finish "$step_deadline"
status=$?
expected="cannot find the demo's data folder 'data'; looked in "
[[ $shown == "A runtime error has occurred in module saltglass."*"$expected"*alone* ]] \
  || fail "no console: the box says '$shown'"
log=$(log_files | head -n1)
logged=$([ -n "$log" ] && tr -d '\r' <"$log" | tr '\n' ' ')
[[ $logged == "Module: saltglass $expected"*alone* ]] || fail "no console: the log holds '$logged'"
[ $status -ne 0 ] || fail "no console: a run without its data ended with status 0"
echo "no console: status $status, the box and the log say: ${logged#Module: saltglass }"
[ -n "$log" ] && rm -f "$log"

# --- The demo in a window, from 150 s ------------------------------------------
# The Linux capture's frame at that second gives the background's colour.
(cd "$(dirname "$linux_capture")" &&
  "$linux_capture" --size 640x360 --from 150 --to 150.01 --frames "$work/linux-150" >"$work/linux.err" 2>&1)
expected=$(pixel "$work/linux-150/frame00000.png" 8 8)
[ -n "$expected" ] || fail "the Linux capture drew no frame at 150 s: $(cat "$work/linux.err")"

(cd "$app" && exec wine ./saltglass.exe --window 640x360 --from 150 --mute >"$work/player.out" 2>"$work/player.err") &
pid=$!
# llvmpipe draws on the processor: the question about it, answered Yes with Return.
answer_question() {
  local question
  question=$(window Olvaren)
  if [ -z "$question" ]; then
    fail "$1: no question about the software renderer: $(text "$work/player.err" 2>/dev/null)"
  else
    press "$question" "the question" Return || fail "$1: the question never took keys"
  fi
}
answer_question player
demo=$(window "Saltglass - Olvaren")
if [ -z "$demo" ]; then
  fail "player: no window 'Saltglass - Olvaren': $(text "$work/player.err")"
else
  size=$(wait_size "$demo" 640x360) || fail "player: the window is $size, expected 640x360"
  wine "$work/find-window.exe" "Olvaren OpenGL Context Window" "Saltglass - Olvaren" >/dev/null 2>&1 \
    || fail "player: no window of the class 'Olvaren OpenGL Context Window'"
  seen=$(wait_colour "$demo" "$expected") ||
    fail "player: the background at 150 s is $seen, the Linux capture's $expected"
  echo "player: the background at 150 s is $seen, as the Linux capture draws it"
  import -window "$demo" "$work/player.png" 2>/dev/null
  colours=$(convert "$work/player.png" -format %k info: 2>/dev/null)
  [ "${colours:-0}" -gt 2 ] || fail "player: the window shows ${colours:-no} colours, not the scene"
  # It plays on: the picture moves (the scene at 150 s is never still).
  wait_until "$step_deadline" "the picture to move" picture_moved "$demo" \
    || fail "player: the picture stands still"
  press "$demo" "the demo" Escape || fail "player: the demo never took keys"
fi
finish "$step_deadline"
status=$?
[ $status -eq 0 ] || fail "player: Escape ended it with status $status: $(text "$work/player.err")"
[ -z "$(log_files)" ] || fail "player: a run that ended well left a log: $(log_files)"

# Ctrl-C in the console it was started from ends the run as Escape does: it is
# pressed once the run's picture shows (the same background at 150 s).
go=$work/interrupt-now
(cd "$app" && on_console --interrupt-when "$(winepath -w "$go")" ./saltglass.exe --window 640x360 --from 150 \
   --mute >"$work/player.out") &
pid=$!
answer_question "player (Ctrl-C)"
demo=$(window "Saltglass - Olvaren")
[ -n "$demo" ] || fail "player (Ctrl-C): no window"
seen=$(wait_colour "$demo" "$expected") ||
  fail "player (Ctrl-C): the run's picture never showed (the background is $seen)"
touch "$go"
# console-host presses Ctrl-C within a tenth of a second of the file and then
# gives the program up to 180 s to end.
finish 240
grep -qx "status 0" "$work/player.out" || fail "player: Ctrl-C ended it with $(tail -n1 "$work/player.out")"

# --- The sound ------------------------------------------------------------------
# The music through Wine's ALSA driver, whose default device is ALSA's file plugin
# (this machine has no sound card): what reaches the file is music, not silence.
cat >"$HOME/.asoundrc" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/sound.raw"
  format "raw"
}
ALSA
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
(cd "$app" && exec wine ./saltglass.exe --window 320x240 --from 20 >"$work/player.out" 2>"$work/player.err") &
pid=$!
answer_question "player (sound)"
demo=$(window "Saltglass - Olvaren")
[ -n "$demo" ] || fail "player (sound): no window: $(text "$work/player.err")"
# Escape once music has reached the file (its sound so far far from zero).
wait_until "$step_deadline" "music in ALSA's file" heard_music \
  || fail "player (sound): no music reached the file while it played"
[ -n "$demo" ] && { press "$demo" "the demo" Escape || fail "player (sound): the demo never took keys"; }
finish "$step_deadline"
status=$?
[ $status -eq 0 ] || fail "player (sound): Escape ended it with status $status: $(text "$work/player.err")"
# The file holds the device's own format; as 16-bit words, music is far from zero.
rms=$(sound_rms)
echo "sound: $(stat -c %s "$work/sound.raw" 2>/dev/null || echo 0) bytes through ALSA's file plugin, RMS ${rms:-none} (read as 16-bit words)"
awk -v r="${rms:-0}" 'BEGIN {exit !(r > 0.01)}' || fail "sound: the file plugin heard silence (RMS ${rms:-none})"
rm -f "$HOME/.asoundrc"
wine reg delete 'HKCU\Software\Wine\Drivers' /v Audio /f >/dev/null 2>&1

# --- The capture ----------------------------------------------------------------
# From a folder without data/: the program finds the data beside itself. Frames
# go to a folder named relative to the current one, in letters no ANSI code
# page holds all of.
span=(--size 320x180 --from 150 --to 150.5)
windows_frames="frames-é-ß-日本"
start=$(date +%s.%N)
(cd "$work" && wine "$app/saltglass-capture.exe" "${span[@]}" --frames "$windows_frames" >"$work/out" 2>"$work/err")
status=$?
windows_seconds=$(since "$start")
[ $status -eq 0 ] || fail "capture: status $status: $(text "$work/err")"
start=$(date +%s.%N)
(cd "$(dirname "$linux_capture")" && "$linux_capture" "${span[@]}" --frames "$work/linux-frames" >"$work/linux.err" 2>&1)
linux_seconds=$(since "$start")
frames=$(find "$work/linux-frames" -name '*.png' | wc -l)
[ "$(find "$work/$windows_frames" -name '*.png' 2>/dev/null | wc -l)" -eq "$frames" ] && [ "$frames" -gt 0 ] \
  || fail "capture: $(find "$work/$windows_frames" -name '*.png' 2>/dev/null | wc -l) frames, the Linux capture $frames"
worst_ae=0 worst_psnr=inf
for linux in "$work"/linux-frames/*.png; do
  windows=$work/$windows_frames/$(basename "$linux")
  [ -f "$windows" ] || continue
  a=$(identify -format %wx%h "$linux") b=$(identify -format %wx%h "$windows")
  [ "$a" = "$b" ] || fail "capture: $(basename "$linux") is $b, the Linux one $a"
  ae=$(compare -metric AE "$linux" "$windows" null: 2>&1)
  psnr=$(compare -metric PSNR "$linux" "$windows" null: 2>&1)
  [ "${ae%.*}" -gt "$worst_ae" ] 2>/dev/null && worst_ae=${ae%.*}
  if [ "$psnr" != inf ] && { [ "$worst_psnr" = inf ] || awk -v p="$psnr" -v w="$worst_psnr" 'BEGIN { exit !(p < w) }'; }; then
    worst_psnr=$psnr
  fi
done
echo "capture: $frames frames of 320x180; at most $worst_ae pixels differ from the Linux capture's, PSNR at least $worst_psnr dB"
# The same GL (Mesa's llvmpipe) draws both: anything below 40 dB is another picture.
[ "$worst_psnr" = inf ] || awk -v p="$worst_psnr" 'BEGIN { exit !(p >= 40) }' \
  || fail "capture: the frames differ from the Linux capture's (PSNR $worst_psnr dB)"
awk -v f="$frames" -v w="$windows_seconds" -v l="$linux_seconds" \
  'BEGIN { printf "capture: %.1f s under Wine, %.1f s on Linux for %d frames (start-up included)\n", w, l, f }'

# --video: ffmpeg.exe from the PATH (a stand-in that records what it was given)
# gets the raw frames on its input, then muxes them with the sound into the
# file named, each argument whole, however it is spelled. Its PATH folder is
# named in letters no ANSI code page holds all of, as a user's folder may be;
# the encoder inherits its three standard handles and none of the capture's
# own (here its standard output and error, files).
bin="$work/bin José 日本"
mkdir -p "$bin"
x86_64-w64-mingw32-gcc-posix -O2 -o "$bin/ffmpeg.exe" "$here/ffmpeg_standin.c" \
  || { echo "FAIL: ffmpeg_standin.c does not build"; exit 1; }
video="clip with spaces é.mp4"
(cd "$work" && WINEPATH=$(winepath -w "$bin") FFMPEG_STANDIN_LOG=$(winepath -w "$work/ffmpeg.log") \
  wine "$app/saltglass-capture.exe" --size 160x120 --fps 10 --to 1 --video "$video" >"$work/out" 2>"$work/err")
status=$?
[ $status -eq 0 ] || fail "capture --video: status $status: $(text "$work/err")"
[ -f "$work/$video" ] || fail "capture --video: no '$video'"
# Two runs: the encoder, fed 10 frames of 160x120 RGB, and the mux, fed nothing.
runs=$(awk 'BEGIN { RS = "" } { n++ } END { print n + 0 }' "$work/ffmpeg.log" 2>/dev/null)
encoder=$(awk 'BEGIN { RS = "" } NR == 1' "$work/ffmpeg.log" 2>/dev/null)
mux=$(awk 'BEGIN { RS = "" } NR == 2' "$work/ffmpeg.log" 2>/dev/null)
[ "$runs" = 2 ] || fail "capture --video: ffmpeg ran ${runs:-0} times, expected 2"
grep -qx 'stdin 576000' <<<"$encoder" || fail "capture --video: the encoder read $(grep stdin <<<"$encoder")"
grep -qx -- '-s' <<<"$encoder" && grep -qx '160x120' <<<"$encoder" || fail "capture --video: the encoder's arguments: $encoder"
last=$(sed -n '/^handles /q; p' <<<"$mux" | tail -n1)
[[ $last == ?:/*"/$video" ]] || fail "capture --video: the mux wrote '$last', expected the absolute path of '$video'"
for run in "$encoder" "$mux"; do
  grep -qx 'handles 0' <<<"$run" || fail "capture --video: ffmpeg.exe holds handles of the capture's: $(sed -n '/^handles /,/^stdin /p' <<<"$run" | tr '\n' ';')"
done
echo "capture --video: ffmpeg.exe from the PATH ran $runs times, the encoder read $(grep -o '[0-9]*$' <<<"$(grep '^stdin' <<<"$encoder")") bytes, the mux wrote $last"
leftovers=$(find "$WINEPREFIX/drive_c/users" -name 'saltglass-capture-*' 2>/dev/null)
[ -z "$leftovers" ] || fail "capture --video: temporary files left: $leftovers"

# Ctrl-C stops the capture and takes away what it wrote: status 130.
(cd "$work" && exec wine "$app/saltglass-capture.exe" --size 320x180 --frames stopped-frames >"$work/out" 2>"$work/err") &
pid=$!
wrote_frame() { [ -n "$(find "$work/stopped-frames" -name '*.png' 2>/dev/null)" ]; }
wait_until "$start_deadline" "the capture's first frame" wrote_frame || fail "capture: no frame written"
kill -INT $pid
finish "$step_deadline"
status=$?
[ $status -eq 130 ] || fail "capture: Ctrl-C gave status $status: $(text "$work/err")"
[ ! -e "$work/stopped-frames" ] || fail "capture: Ctrl-C left $(find "$work/stopped-frames" | wc -l) files behind"
line=$(text "$work/err" | tail -n1)
[ "$line" = "saltglass-capture: stopped by SIGINT; removed what this run had written" ] || fail "capture: Ctrl-C said '$line'"

# A damaged image: the run fails, and its log, in the user's temporary folder,
# says why.
mkdir -p "$work/damaged"
cp "$app/saltglass-capture.exe" "$work/damaged/"
cp -r "$app/data" "$work/damaged/data"
head -c 100 "$app/data/blob0.png" >"$work/damaged/data/blob0.png"
(cd "$work/damaged" && wine ./saltglass-capture.exe --size 160x120 --to 0.5 --frames f >"$work/out" 2>"$work/err")
status=$?
logged=$(text "$work/err" | sed -n 's/^saltglass-capture: the run failed; see the log //p')
log=$(log_files | head -n1)
temp=$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r' | tr '\\' /)
if [ $status -eq 0 ] || [ -z "$logged" ] || [ -z "$log" ]; then
  fail "damaged data: status $status, no log named or made: $(text "$work/err")"
else
  [ "${logged%/*}" = "$temp" ] || fail "damaged data: the log is in ${logged%/*}, not %TEMP% ($temp)"
  head -n1 "$log" | grep -q '^Module: ' || fail "damaged data: the log holds '$(head -c 200 "$log")'"
  echo "damaged data: status $status, the log $logged says: $(tr -d '\r' <"$log" | tr '\n' ' ' | cut -c1-120)"
fi

# A %TEMP% deeper than MAX_PATH takes the log as any other folder; one that is
# not there is named, with the reason, in the line that says no log was made.
# (Wine takes TMP and TEMP from its registry, not from Linux's environment: a
# console's "set" gives them.)
deep=$work/temp/$(printf 'd%.0s' $(seq 100))/$(printf 'e%.0s' $(seq 100))/$(printf 'f%.0s' $(seq 100))
mkdir -p "$deep"
for folder in "$deep" "$work/temp/missing"; do
  windows_folder="Z:${folder//\//\\}"  # winepath cuts at MAX_PATH
  screen=$(cd "$work/damaged" && on_console --set "TMP=$windows_folder" --set "TEMP=$windows_folder" \
             ./saltglass-capture.exe --size 160x120 --to 0.5 --frames g)
  portable="Z:$folder"
  if [ -d "$folder" ]; then
    logged=$(sed -n 's/^| saltglass-capture: the run failed; see the log //p' <<<"$screen")
    [ "${logged%/*}" = "$portable" ] && [ -f "$folder/${logged##*/}" ] \
      || fail "a %TEMP% of ${#windows_folder} characters: no log there: $(grep '^| .' <<<"$screen" | tr '\n' ' ')"
    echo "a %TEMP% of ${#windows_folder} characters: the log is ${logged##*/} there"
  else
    expected="saltglass-capture: cannot create an error log in $portable (No such file or directory); errors are shown but not logged"
    grep -qxF "| $expected" <<<"$screen" || fail "a missing %TEMP%: $(grep '^| .' <<<"$screen" | tr '\n' ' ')"
  fi
done

# An argument that holds half of a UTF-16 surrogate pair, which Windows can hand
# over and no UTF-8 spells, is refused rather than read as another name.
screen=$(cd "$work" && on_console "$(winepath -w "$app/saltglass-capture.exe")" --to 0.1 --frames 'lone-\uDC80')
line=$(grep -m1 '^| .' <<<"$screen" | cut -c3-)
[ "$line" = 'saltglass-capture: lone-\uDC80: holds half of a UTF-16 surrogate pair alone, which is not text' ] \
  && grep -qx "status 2" <<<"$screen" || fail "a lone surrogate: '$line' ($(tail -n1 <<<"$screen"))"
[ -z "$(find "$work" -maxdepth 1 -name 'lone-*')" ] || fail "a lone surrogate: made $(find "$work" -maxdepth 1 -name 'lone-*')"

if [ $failures -eq 0 ]; then
  echo "windows programs: all passed"
else
  exit 1
fi
