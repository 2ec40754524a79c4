#!/usr/bin/env bash
# The player through a real sound server: a private PulseAudio with a null sink,
# its monitor recorded with parec. The music must be there, not silence; and when
# the server is killed or frozen mid-run, the demo must go on silently and still
# end on the music's quit mark, and Escape must end the process. Runs on an X
# server (through with-x.sh); skips (77) without PulseAudio or sox.
# Usage: sound_server_test.sh BUILD_DIR
set -uo pipefail
build=$1
for tool in pulseaudio pacat parec sox wmctrl xdotool; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime PULSE_RUNTIME_PATH=$work/runtime/pulse HOME=$work
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
source "$(dirname "$0")/player_session.sh"

start_server() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=file:$work/pulse.log \
    --load="module-native-protocol-unix" --load="module-null-sink sink_name=demo" >/dev/null 2>&1 &
  server=$!
  wait_until 60 "PulseAudio to answer" pactl_answers || { echo "pulseaudio did not start"; cat $work/pulse.log; return 1; }
  # An idle null sink renders seconds ahead, and a stream that joins it then
  # waits up to two seconds for its first request (a sound card's sink asks at
  # once): a silent stream of low latency keeps it in step, as a playing desktop
  # does.
  pacat --latency-msec=10 --raw -d demo /dev/zero 2>/dev/null &
  keeper=$!
}

pactl_answers() { pactl info >/dev/null 2>&1; }

# True while the player's stream is connected to the server.
player_streams() {
  pactl list sink-inputs 2>/dev/null | grep -q "application.process.id = \"$player\""
}

# Waits until the run at a second shows its background, colour $1, and its
# sound streams to the server: the moment a test may take the server away.
wait_for_playing() {
  wait_for_picture "$1" || fail "the run never showed $1: $(cat $work/player.err)"
  wait_until 60 "the player's stream on the server" player_streams || fail "no stream: $(cat $work/player.err)"
}

start_server || exit 1

# The last run ended with status $1 on the quit mark, $2 s of music after its
# start at $3 s (from the first frame drawn to the last).
ended_on_quit_mark() {
  local status=$1 expected=$2 from=$3 took
  took=$(frame_seconds)
  echo "the run ended with $status after $took s of frames (the quit mark is $expected s of music after $from s)"
  [ "$status" -eq 0 ] || fail "status $status: $(cat $work/player.err)"
  awk -v t="${took:-0}" -v e="$expected" 'BEGIN {exit !(t > e - 2 && t < e + 2)}' || fail "the run took $took s"
}

# The last run said it lost the device and went on silently, its latency 0.
left_the_lost_device() {
  grep -q "the audio device was lost: playing silently" $work/player.err || fail "no word of the lost device: $(cat $work/player.err)"
  local latency
  latency=$(grep -o '"audio_latency_ms": [0-9.e+-]*' $work/stats.json | awk '{print $2}')
  awk -v l="${latency:-1}" 'BEGIN {exit !(l == 0)}' || fail "the silent output's latency is ${latency:-none} ms, not 0"
}

echo "== the music reaches the sound server"
music_reaches_sink
grep -q "playing silently" $work/player.err && fail "the player did not use the sound server: $(cat $work/player.err)"

echo "== one core kept busy: the run still ends on the quit mark"
( while :; do :; done ) &
busy=$!
start_player 185 || fail "no question: $(cat $work/player.err)"
wait_exit $player 60; status=$?
kill $busy; wait $busy 2>/dev/null
ended_on_quit_mark $status 14.6 185
# The seek's long replay and the busy core hold the device's requests back; the device is not lost for it.
grep -q "playing silently" $work/player.err && fail "the sound server was left: $(cat $work/player.err)"

# The backgrounds the runs below start on; a run is under way once its own shows.
pink="(239,107,222)" pale_yellow="(220,219,146)"

# A frozen server (SIGSTOP) holds the device's thread: the device that stops
# asking for sound is taken as lost within a few seconds, the silent output
# plays on, on the same time line, and the process ends however it is ended.
echo "== the sound server freezes mid-run: the quit mark still ends it"
start_player 185 || fail "no question: $(cat $work/player.err)"
wait_for_playing "$pink"
kill -STOP $server
wait_exit $player 60; status=$?
kill -CONT $server
ended_on_quit_mark $status 14.6 185
left_the_lost_device

echo "== the sound server freezes, then Escape at once: the process ends"
start_player 60 || fail "no question: $(cat $work/player.err)"
wait_for_playing "$pale_yellow"
kill -STOP $server
xdotool windowactivate --sync "$window" key Escape
wait_exit $player 60; status=$?
kill -CONT $server
echo "the run ended with $status"
[ $status -eq 0 ] || fail "Escape during a frozen server: status $status: $(cat $work/player.err)"

echo "== the sound server goes away mid-run"
# A server that was frozen may still be catching up with its clients' timeouts:
# this run starts with a fresh one.
kill $keeper $server; wait $keeper $server 2>/dev/null
start_server || exit 1
start_player 188 || fail "no question: $(cat $work/player.err)"
wait_for_playing "$pink"
kill -9 $server; wait $server 2>/dev/null
wait_exit $player 60; status=$?
ended_on_quit_mark $status 11.6 188
left_the_lost_device

rm -rf "$work"
[ $failures -eq 0 ] && echo "sound server: all passed"
exit $failures
