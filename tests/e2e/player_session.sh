# Sourced by the sound-server tests: starting the player on the test's X server,
# waiting for it, and measuring a recording. Needs $build and $work.
support="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"

# Starts the player on the given second, answers the question; sets player, and
# answered (when Yes was pressed, in seconds). More arguments go to the player.
# The run's frame times go to $work/stats.json, its standard error to $work/player.err.
start_player() {
  local from=$1
  shift
  rm -f $work/stats.json
  (cd / && exec "$build/saltglass" --window 320x240 --from "$from" --stats $work/stats.json "$@") 2>$work/player.err &
  player=$!
  local question=""
  for _ in $(seq 100); do
    question=$("$support/window_id.sh" Olvaren)
    [ -n "$question" ] && break
    sleep 0.1
  done
  xdotool windowactivate --sync "$question" key Return
  answered=$(date +%s.%N)
}

# Waits (up to 20 s) until the demo's window shows the colour "(r,g,b)" at 8,8:
# the run is under way, its data loaded. False when it never does.
wait_for_picture() {
  local demo="" seen end=$((SECONDS + 20))
  while [ -z "$demo" ] && [ $SECONDS -lt $end ]; do
    demo=$("$support/window_id.sh" "Saltglass - Olvaren")
    [ -n "$demo" ] || sleep 0.1
  done
  [ -n "$demo" ] || return 1
  while [ $SECONDS -lt $end ]; do
    # (ImageMagick names the colour twice on its line: the first is taken.)
    seen=$(timeout 5 import -window "$demo" -depth 8 -crop 1x1+8+8 txt:- 2>/dev/null | tail -n1 | grep -o '([0-9,]*)' | head -n1)
    [ "$seen" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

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

# Plays six seconds from 20 s while the sink's monitor is recorded, ends the run
# with Ctrl-C and checks it ended well, the recording is music, not silence, and
# the player learnt the server's latency.
# Leaves the player's standard error in $work/player.err. Needs fail().
music_reaches_sink() {
  parec -d demo.monitor --raw --format=s16le --rate=44100 --channels=2 >$work/rec.raw &
  local recorder=$!
  start_player 20
  sleep 6
  kill -INT $player
  wait_exit $player 10; local status=$?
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
