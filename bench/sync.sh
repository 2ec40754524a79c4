#!/usr/bin/env bash
# How far the picture is from the sound as a viewer sees and hears it: the player
# in a window on a private Xvfb (with openbox), through a private PulseAudio with
# a null sink, plays a module of clicks whose marks turn the background; one
# ffmpeg process records the window (x11grab) and the sink's monitor (pulse), both
# on its clock, with the inputs' own timestamps kept (-copyts: each stream zeroed
# on its own would shift them apart by the time between the two opening);
# bench/sync_offsets.py times each click's onset against the start of the fade
# its mark began, and prints the offsets and their median in ms (positive: the
# picture late). --audio-delay MS records the sound that much late on purpose:
# the median must move by as much (the method's own check). --wine WINDOWS_BUILD
# plays that build's saltglass.exe under a private Wine instead, through Wine's
# PulseAudio driver into the same sink, recorded the same way. The recording
# stays in build/sync-recording.mkv (build/sync-recording-wine.mkv).
# Usage: bash bench/sync.sh [WxH] [--audio-delay MS] [--wine WINDOWS_BUILD]   (after a build)
set -euo pipefail
cd "$(dirname "$0")/.."
size=640x360
delay=0
wine_build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --audio-delay) delay=$2; shift 2 ;;
    --wine) wine_build=$(realpath "$2"); shift 2 ;;
    *x*) size=$1; shift ;;
    *) echo "usage: bash bench/sync.sh [WxH] [--audio-delay MS] [--wine WINDOWS_BUILD]" >&2; exit 2 ;;
  esac
done
build=$PWD/build
[ -x "$build/saltglass" ] && [ -x "$build/bench/sync_song" ] || { echo "sync: build first (bash scripts/build.sh)" >&2; exit 1; }
player=("$build/saltglass")
recording=$build/sync-recording.mkv
if [ -n "$wine_build" ]; then
  [ -f "$wine_build/saltglass.exe" ] || { echo "sync: no saltglass.exe in $wine_build (bash scripts/windows-build.sh)" >&2; exit 1; }
  player=(wine ./saltglass.exe)
  recording=$build/sync-recording-wine.mkv
fi
work=$(mktemp -d)
trap '[ -n "${SYNC_KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir "$work/data"
for f in "$build"/data/*; do ln -s "$f" "$work/data/"; done
rm "$work/data/music.xm"
"$build/bench/sync_song" "$work/data/music.xm"
[ -z "$wine_build" ] || cp "$wine_build/saltglass.exe" "$work/"
cat >"$work/session.sh" <<SESSION
set -euo pipefail
export XDG_RUNTIME_DIR=$work/runtime PULSE_RUNTIME_PATH=$work/runtime/pulse HOME=$work
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=file:$work/pulse.log \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=demo" >/dev/null 2>&1 &
server=\$!
keeper=""
# Nothing of the session outlives it, however it ends.
trap 'set +e; kill \$keeper \$server 2>/dev/null${wine_build:+; wineserver -k 2>/dev/null}' EXIT
for _ in \$(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
# A silent stream of low latency from the start keeps the sink from rendering far
# ahead (an idle null sink renders up to seconds ahead, and the recorder's first
# timestamp, which all the sound's times follow, would move with how far).
pacat --latency-msec=10 --raw /dev/zero &
keeper=\$!
cd "$work"
if [ -n "$wine_build" ]; then
  # A private Wine whose sound goes through its PulseAudio driver to this server.
  source "$PWD/tests/windows/private_wine.sh"
  # (Its wineserver -p finds wineboot's server still running: not a failure.)
  start_private_wine "$work" || true
  wine reg add 'HKCU\\Software\\Wine\\Drivers' /v Audio /d pulse /f >/dev/null 2>&1
fi
$(printf '%q ' "${player[@]}")--window $size --stats stats.json 2>"$work/player.err" &
player=\$!
# The software renderer's question, answered with Return (it may take a moment to be there).
for _ in \$(seq 100); do
  question=\$("$PWD/tests/support/window_id.sh" Olvaren)
  [ -n "\$question" ] && xdotool windowactivate --sync "\$question" key Return 2>/dev/null && break
  sleep 0.1
done
window=""
for _ in \$(seq 100); do
  window=\$("$PWD/tests/support/window_id.sh" "Saltglass - Olvaren")
  [ -n "\$window" ] && break
  sleep 0.1
done
sleep 1  # the window manager has placed it
x=\$(xwininfo -id "\$window" | awk '/Absolute upper-left X/ {print \$4}')
y=\$(xwininfo -id "\$window" | awk '/Absolute upper-left Y/ {print \$4}')
# Each input is read on its own thread with room to queue, and the sound in small
# fragments, so neither holds the other's timestamps back.
ffmpeg -v error -y -thread_queue_size 4096 -f x11grab -framerate 60 -video_size 32x32 \
  -i "\$DISPLAY+\$((x + 8)),\$((y + 8))" \
  -thread_queue_size 4096 -itsoffset $(awk -v d=$delay 'BEGIN {printf "%.3f", d / 1000}') \
  -f pulse -fragment_size 1024 -i demo.monitor \
  -copyts -c:v ffv1 -c:a pcm_s16le "$work/rec.mkv" </dev/null &
recorder=\$!
wait \$player || true
sleep 0.5
kill -INT \$recorder; wait \$recorder || true
kill \$keeper \$server; wait \$server 2>/dev/null || true
SESSION
# A screen with room for the window and its frame.
OV_SCREEN=2560x1600 bash tests/support/with-x.sh bash "$work/session.sh"
[ -s "$work/rec.mkv" ] || { echo "sync: nothing was recorded" >&2; cat "$work/player.err" >&2; exit 1; }
cp "$work/rec.mkv" "$recording"   # to look at again
echo "picture against sound at $size, sound recorded ${delay} ms late on purpose:"
python3 bench/sync_offsets.py "$work/rec.mkv"
# The run ends on the quit mark (row 135, 16.2 s into the song): when it is heard.
awk '/"audio_latency_ms"/ {gsub(/,/, ""); printf "the player held the marks back by its output latency, %.1f ms\n", $2}
     /"seconds"/ && !done {gsub(/,/, ""); printf "the run ended %.3f s after its first frame (the quit mark is 16.200 s into the song)\n", $2; done = 1}' \
  "$work/stats.json" || true
