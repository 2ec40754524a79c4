#!/usr/bin/env bash
# The start as a viewer meets it: the player full screen on a private Xvfb screen
# of each size (with openbox), from 20 s, the software-renderer question answered
# with Return; prints, for each size, the seconds from Yes to the first frame of
# the demo (the scene's colour read off the screen, about a twentieth of a second
# late), the processor time and the peak memory of the run (it is ended with
# Escape at once), as the median of several runs.
# Prints figures; judges nothing.
#   bench/startup.sh [RUNS] [WxH ...]    (default 5 runs of 1280x720 1920x1080 3840x2160)
# BUILD_DIR names the build folder (default build/); its data/ is used.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${BUILD_DIR:-$root/build}" && pwd)"
runs="${1:-5}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080 3840x2160)
for tool in Xvfb openbox wmctrl xdotool import python3; do
  command -v $tool >/dev/null || { echo "startup: $tool is not installed" >&2; exit 1; }
done
source "$root/tests/support/wait.sh"
# The background of the scene at 20 s.
shows_scene() {
  [ "$(import -window "$window" -depth 8 -crop 1x1+8+8 txt:- 2>/dev/null | tail -n1 | grep -o '([0-9,]*)' | head -n1)" = "(94,118,95)" ]
}
dir=$(mktemp -d)
trap 'kill ${server:-} ${wm:-} 2>/dev/null; rm -rf "$dir"' EXIT

printf '%-10s %8s %8s %10s   (median of %d; min-max)\n' size first_s cpu_s peak_MiB "$runs"
for size in "${sizes[@]}"; do
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  server=$!
  wait_until 60 "Xvfb" test -s "$dir/display"
  export DISPLAY=":$(head -n1 "$dir/display")" NO_AT_BRIDGE=1
  openbox >/dev/null 2>&1 &
  wm=$!
  wait_until 60 "openbox" wmctrl -m >/dev/null
  : >"$dir/figures"
  for _ in $(seq "$runs"); do
    (cd "$build" && exec /usr/bin/time -f '%U %S %M' -o "$dir/time" ./saltglass --fullscreen --mute --from 20) \
      >"$dir/player.log" 2>&1 &
    player=$!
    wait_until 120 "the question" window_named Olvaren
    xdotool windowactivate --sync "$window" key Return
    yes=$(date +%s.%N)
    wait_until 120 "the demo's window" window_named "Saltglass - Olvaren"
    wait_until 120 "the scene at 20 s" shows_scene
    first=$(date +%s.%N)
    xdotool key --window "$window" Escape
    wait $player || { echo "startup: the player ended with $?" >&2; cat "$dir/player.log" >&2; exit 1; }
    read -r user sys peak <"$dir/time"
    awk -v y="$yes" -v f="$first" -v u="$user" -v s="$sys" -v p="$peak" \
      'BEGIN {printf "%.3f %.2f %.0f\n", f - y, u + s, p / 1024}' >>"$dir/figures"
  done
  python3 - "$size" "$dir/figures" <<'PY'
import statistics, sys
rows = [list(map(float, l.split())) for l in open(sys.argv[2]) if l.strip()]
cols = list(zip(*rows))
def fig(c, fmt): return f"{fmt.format(statistics.median(c))} ({fmt.format(min(c))}-{fmt.format(max(c))})"
print(f"{sys.argv[1]:<10} {fig(cols[0], '{:.2f}'):>18} {fig(cols[1], '{:.2f}'):>18} {fig(cols[2], '{:.0f}'):>14}")
PY
  kill $wm $server 2>/dev/null; wait $wm $server 2>/dev/null || true
done
