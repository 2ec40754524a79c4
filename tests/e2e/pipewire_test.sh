#!/usr/bin/env bash
# The player through PipeWire's PulseAudio service, of its own (a private
# XDG_RUNTIME_DIR), two ways:
# - half configured, pipewire and pipewire-pulse with no session manager: the
#   stream is taken but never linked to a sink, so it never runs. The first frame
#   is drawn all the same (within 10 s of Yes), the run goes on silently with
#   the one line that says so, keeps to the music's time line and ends on the
#   quit mark.
# - a full session (a D-Bus session bus, pipewire, wireplumber, pipewire-pulse, a
#   null sink as the default): the music is recorded from the sink's monitor, and
#   nothing is printed.
# Runs on an X server (through with-x.sh); skips (77) without PipeWire, or where
# it cannot start. Usage: pipewire_test.sh BUILD_DIR
set -uo pipefail
build=$1
part=${2:-}
for tool in pipewire pipewire-pulse wireplumber dbus-run-session pactl parec sox wmctrl xdotool import; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
source "$(dirname "$0")/player_session.sh"

# Starts a PipeWire server and its PulseAudio service in $XDG_RUNTIME_DIR;
# sets servers (their process ids).
start_pipewire() {
  pipewire >$work/pipewire.log 2>&1 &
  servers=$!
  wait_until 60 "pipewire's socket" test -S $XDG_RUNTIME_DIR/pipewire-0 ||
    { echo "skipped: pipewire did not start"; cat $work/pipewire.log; return 1; }
  if [ "$part" = session ]; then
    wireplumber >$work/wireplumber.log 2>&1 &
    servers="$servers $!"
  fi
  pipewire-pulse >$work/pipewire-pulse.log 2>&1 &
  servers="$servers $!"
  wait_until 60 "pipewire-pulse to answer" pactl_answers && return 0
  echo "skipped: pipewire-pulse did not start"; cat $work/pipewire-pulse.log; return 1
}

pactl_answers() { pactl info >/dev/null 2>&1; }
demo_is_default() { pactl set-default-sink demo 2>/dev/null && [ "$(pactl get-default-sink)" = demo ]; }

stop_pipewire() {
  kill $servers 2>/dev/null
  wait $servers 2>/dev/null
}

# The colour of the pixel at 8,8 of an image file, as "(r,g,b)" (ImageMagick
# names the colour twice on its line: the first is taken).
pixel_of() {
  convert "$1" -depth 8 -crop 1x1+8+8 txt:- 2>/dev/null | tail -n1 | grep -o '([0-9,]*)' | head -n1
}

half_configured() {
  echo "== a server that takes the stream and never plays it: the picture starts at once"
  # The capture tool draws what the player draws on the first frame at 10 s.
  (cd "$build" && ./saltglass-capture --size 320x240 --from 10 --to 10.01 --frames $work/frames >/dev/null 2>&1)
  expected=$(pixel_of $work/frames/frame00000.png)
  [ -n "$expected" ] || { fail "the capture drew no frame at 10 s"; return; }
  start_player 10 || fail "no question: $(cat $work/player.err)"
  # A player that waits for the stream to start never shows its picture: it is
  # looked for until a deadline well past any slowness. The time it took is
  # printed (about a second and a half on a quiet machine: the bound on the
  # device's start, while the images load) and held to 10 s, far from both,
  # except in the sanitizers' build, whose instrumented code and one-thread
  # rasterizer draw the first frame several times slower.
  local seen=""
  if wait_for_picture "$expected"; then
    seen=$(date +%s.%N)
    after=$(awk -v a="$answered" -v s="$seen" 'BEGIN {printf "%.2f", s - a}')
    echo "the first frame showed $after s after Yes"
    [ -n "${OV_TEST_INSTRUMENTED:-}" ] || awk -v t="$after" 'BEGIN {exit !(t <= 10)}' ||
      fail "the first frame took $after s"
  else
    fail "the scene at 10 s never showed: $(cat $work/player.err)"
  fi
  kill -INT $player
  wait_exit $player 60; status=$?
  [ $status -eq 0 ] || fail "the run ended with $status: $(cat $work/player.err)"
  [ "$(cat $work/player.err)" = "saltglass: no audio device: playing silently" ] ||
    fail "not the one line about the sound: $(cat $work/player.err)"

  echo "== the same server: the run keeps to the music and ends on the quit mark"
  start_player 190 || fail "no question: $(cat $work/player.err)"
  wait_exit $player 60; status=$?
  took=$(frame_seconds)
  echo "the run ended with $status after $took s of frames (the quit mark is 9.6 s of music after 190 s)"
  [ $status -eq 0 ] || fail "status $status: $(cat $work/player.err)"
  awk -v t="${took:-0}" 'BEGIN {exit !(t > 9.6 - 2 && t < 9.6 + 2)}' || fail "the run took $took s"
}

full_session() {
  echo "== a full PipeWire session: the music reaches the sink, nothing is said"
  pactl load-module module-null-sink sink_name=demo media.class=Audio/Sink >/dev/null ||
    { fail "no null sink: $(pactl list short sinks)"; return; }
  # The session manager takes a moment to offer the default sink's setting
  # ("Not supported" until then).
  wait_until 60 "the null sink to become the default" demo_is_default ||
    { fail "the null sink is not the default: $(pactl list short sinks)"; return; }
  music_reaches_sink
  [ -s $work/player.err ] && fail "the player said: $(cat $work/player.err)"
}

# Each part in a runtime folder of its own, with no session bus but its own.
work=${3:-$(mktemp -d)}
export XDG_RUNTIME_DIR=$work/runtime HOME=$work
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ "$part" = session ]; then
  start_pipewire || exit 77
  full_session
  stop_pipewire
  exit $failures
fi
unset DBUS_SESSION_BUS_ADDRESS
start_pipewire || exit 77
half_configured
stop_pipewire
rm -rf "$work"
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime HOME=$work
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash "$0" "$build" session "$work"
status=$?
rm -rf "$work"
if [ $status -eq 77 ]; then
  [ $failures -eq 0 ] && exit 77
  status=0
fi
failures=$((failures + status))
[ $failures -eq 0 ] && echo "pipewire: all passed"
exit $failures
