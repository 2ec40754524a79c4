#!/usr/bin/env bash
# The demo maker's loop as a listener gets it: the player with --dev --loop A:B
# in a window on a private Xvfb (with openbox), through a private PulseAudio
# whose null sink takes the player's 32-bit float samples as they are, its
# monitor recorded with parec for a few turns of the loop; bench/seam_offsets
# then finds each seam in the recording and prints the gap (or, negative, the
# overlap) between the music up to B and the music from A, in ms. Then the
# seek's replay time to A (bench_seek), which the loop begins that long before B.
# Prints figures; judges nothing.
# Usage: bash bench/loop_seam.sh [A:B ...]   (after a build; default 60:66 150:156)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/${BUILD_DIR:-build}
sections=("$@")
[ ${#sections[@]} -gt 0 ] || sections=(60:66 150:156)
for tool in Xvfb openbox pulseaudio parec pactl xdotool; do
  command -v $tool >/dev/null || { echo "loop_seam: $tool is not installed" >&2; exit 1; }
done
[ -x "$build/saltglass" ] && [ -x "$build/bench/seam_offsets" ] || { echo "loop_seam: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/session.sh" <<SESSION
set -euo pipefail
export XDG_RUNTIME_DIR=$work/runtime PULSE_RUNTIME_PATH=$work/runtime/pulse HOME=$work
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=file:$work/pulse.log \
  --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=demo format=float32le rate=44100 channels=2" >/dev/null 2>&1 &
server=\$!
for _ in \$(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
# A silent stream of low latency keeps the idle null sink from rendering seconds
# ahead (a stream that joined it then waited up to two seconds to start).
pacat --latency-msec=10 --raw -d demo /dev/zero 2>/dev/null &
keeper=\$!
for section in ${sections[*]}; do
  name=\${section/:/-}
  parec -d demo.monitor --raw --format=float32le --rate=44100 --channels=2 >"$work/\$name.f32" &
  recorder=\$!
  (cd "$build" && exec ./saltglass --dev --window 320x240 --loop \$section) 2>"$work/\$name.err" &
  player=\$!
  for _ in \$(seq 100); do
    question=\$("$root/tests/support/window_id.sh" Olvaren)
    [ -n "\$question" ] && xdotool windowactivate --sync "\$question" key Return 2>/dev/null && break
    sleep 0.1
  done
  # The replay to A, then three turns of the loop and a bit.
  length=\$(awk -v s=\$section 'BEGIN {split(s, p, ":"); print p[2] - p[1]}')
  sleep \$(awk -v l=\$length 'BEGIN {print 3 * l + 4}')
  kill -INT \$player; wait \$player || true
  kill \$recorder; wait \$recorder 2>/dev/null || true
done
kill \$keeper \$server; wait \$server 2>/dev/null || true
SESSION
bash tests/support/with-x.sh bash "$work/session.sh"
for section in "${sections[@]}"; do
  name=${section/:/-}
  if [ -s "$work/$name.err" ]; then echo "the player said:"; cat "$work/$name.err"; fi
  "$build/bench/seam_offsets" "$build/data/music.xm" "$work/$name.f32" ${section/:/ } || true
done
echo
(cd "$build" && ./bench/bench_seek $(for s in "${sections[@]}"; do echo ${s%%:*}; done))
