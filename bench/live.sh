#!/usr/bin/env bash
# The live player's frame times as a viewer gets them: the whole demo full
# screen on a private Xvfb screen of that size (with openbox), the settings
# question answered with Return as a person would, `--stats` written at the
# quit mark. Prints the frames drawn and missed (each missed one: when, in which
# scene, how long), the processor time the run took, and per scene the median,
# 99th percentile, longest and creation frame.
# Prints figures; judges nothing.
#   bench/live.sh [WxH]     (default 1920x1080; run after a build; about 3.5 minutes)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/${BUILD_DIR:-build}"
size="${1:-1920x1080}"
for tool in Xvfb openbox wmctrl xdotool python3; do
  command -v $tool >/dev/null || { echo "live: $tool is not installed" >&2; exit 1; }
done
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
trap 'kill $server 2>/dev/null; [ -n "${wm:-}" ] && kill $wm 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$dir/display")" NO_AT_BRIDGE=1
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

stats="$build/bench-live.json"
(cd "$build" && exec ./saltglass --fullscreen --mute --stats "$stats") >"$dir/player.log" 2>&1 &
player=$!
# The question about the software renderer (where one is asked) takes Return.
for _ in $(seq 100); do
  question=$("$root/tests/support/window_id.sh" Olvaren)
  [ -n "$question" ] && { xdotool windowactivate --sync "$question" key Return 2>/dev/null || true; }
  [ -n "$("$root/tests/support/window_id.sh" "Saltglass - Olvaren")" ] && break
  sleep 0.2
done
status=0
wait $player || status=$?
# The processor time of what this script waited for: the player, and the few
# short window tools.
times >"$dir/times"
cpu=$(tail -n1 "$dir/times")
if [ $status -ne 0 ] || [ ! -f "$stats" ]; then
  echo "live: the player ended with $status" >&2; cat "$dir/player.log" >&2; exit 1
fi
python3 - "$stats" "$size" "$cpu" <<'PY'
import json, sys
stats = json.load(open(sys.argv[1]))
print(f"{sys.argv[2]} full screen: {stats['frames']} frames in {stats['seconds']:.1f} s "
      f"({stats['frames'] / stats['seconds']:.1f} frames/s, the screen refreshes {stats['refresh_hz']:.0f} times a second); "
      f"{stats['missed']} missed their refresh")
print(f"  {'scene':8} {'frames':>7} {'median':>8} {'p99':>8} {'max':>8} {'at create':>10}")
for name, s in stats["scenes"].items():
    print(f"  {name:8} {s['frames']:7d} {s['median_ms']:6.2f}ms {s['p99_ms']:6.2f}ms {s['max_ms']:6.2f}ms {s['create_ms']:8.2f}ms")
for late in stats.get("missed_frames", []):
    print(f"  missed: {late['ms']:.2f} ms at {late['at_s']:.2f} s in {late['scene']}")
print(f"  processor time (user, system): {sys.argv[3]}")
print(f"written {sys.argv[1]}")
PY
