# Sourced by the sound-server tests: starting the player on the test's X server,
# waiting for it, and measuring a recording. Needs $build and $work.
support="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"
source "$support/wait.sh"

# Starts the player on the given second, answers the question; sets player, and
# answered (when Yes was pressed, in seconds). More arguments go to the player.
# The run's frame times go to $work/stats.json, its standard error to $work/player.err.
start_player() {
  local from=$1
  shift
  rm -f $work/stats.json
  (cd / && exec "$build/saltglass" --window 320x240 --from "$from" --stats $work/stats.json "$@") 2>$work/player.err &
  player=$!
  wait_until $OV_START_DEADLINE "the software-renderer question" window_named Olvaren || return 1
  xdotool windowactivate --sync "$window" key Return
  answered=$(date +%s.%N)
}

# True when the pixel at 8,8 of window $1 has the colour $2, "(r,g,b)".
window_shows() {
  local seen
  # (ImageMagick names the colour twice on its line: the first is taken.)
  seen=$(timeout 10 import -window "$1" -depth 8 -crop 1x1+8+8 txt:- 2>/dev/null | tail -n1 | grep -o '([0-9,]*)' | head -n1)
  [ "$seen" = "$2" ]
}

# Waits until the demo's window shows the colour "(r,g,b)" at 8,8: the run is
# under way, its data loaded. False (and a line that says so) when it never does.
wait_for_picture() {
  wait_until $OV_START_DEADLINE "the demo's window" window_named "Saltglass - Olvaren" || return 1
  wait_until $OV_START_DEADLINE "the colour $1 in the demo's window" window_shows "$window" "$1"
}

# True once file $1 holds at least $2 bytes.
file_holds() {
  [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -ge "$2" ]
}

# A run ended by a key, a signal or its quit mark is given a minute: the end is
# what is checked (a hang fails), and a sanitizer build on a busy machine takes
# seconds to tear down.
wait_exit() {  # pid seconds -> status, or 124 when still running
  for _ in $(seq $(( $2 * 10 ))); do
    kill -0 $1 2>/dev/null || { wait $1; return $?; }
    sleep 0.1
  done
  kill -9 $1; wait $1 2>/dev/null; return 124
}

# The seconds of frames the last run's statistics hold.
frame_seconds() {
  grep -o '"seconds": [0-9.]*' $work/stats.json | awk '{print $2}'
}

# The RMS amplitude of a raw recording (44.1 kHz, 16-bit, stereo).
rms_of() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}

# Plays from 20 s while the sink's monitor is recorded, and once the picture
# shows, three more seconds of recording; then ends the run with Ctrl-C and
# checks it ended well, the recording is music, not silence, and the player
# learnt the server's latency.
# Leaves the player's standard error in $work/player.err. Needs fail().
music_reaches_sink() {
  parec -d demo.monitor --raw --format=s16le --rate=44100 --channels=2 >$work/rec.raw &
  local recorder=$!
  start_player 20 || fail "no question: $(cat $work/player.err)"
  # The background at 20 s: the run is under way, its sound playing.
  wait_for_picture "(94,118,95)" || fail "the run at 20 s never showed: $(cat $work/player.err)"
  local recorded
  recorded=$(stat -c %s $work/rec.raw)
  wait_until 60 "three seconds more of the sink's recording" file_holds $work/rec.raw $((recorded + 3 * 44100 * 4)) ||
    fail "the recorder stopped"
  kill -INT $player
  wait_exit $player 60; local status=$?
  kill $recorder; wait $recorder 2>/dev/null
  [ $status -eq 0 ] || fail "the run ended with $status: $(cat $work/player.err)"
  local rms
  rms=$(rms_of $work/rec.raw)
  echo "recorded $(stat -c %s $work/rec.raw) bytes, RMS amplitude $rms"
  awk -v r="${rms:-0}" 'BEGIN {exit !(r > 0.02)}' || fail "the sink heard silence (RMS $rms)"
  # The server told the player how long its sound takes to be heard (that the
  # marks wait for it is the music's unit tests' and bench/sync.sh's to show).
  local latency
  latency=$(grep -o '"audio_latency_ms": [0-9.e+-]*' $work/stats.json | awk '{print $2}')
  echo "the player learnt the server's latency: ${latency:-none} ms"
  awk -v l="${latency:-0}" 'BEGIN {exit !(l > 0 && l < 500)}' || fail "the player did not learn the server's latency (${latency:-none} ms)"
}
