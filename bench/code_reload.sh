#!/usr/bin/env bash
# Seconds from saving a changed effect to the new picture on screen, as a demo
# maker gets them: Saltglass played with --dev (paused, in a 640x360 window on a
# private Xvfb with openbox), the background's colour changed in demo/super.cpp,
# its effects' module rebuilt with CMake, the window watched until its picture
# changes; then the file put back and rebuilt. Prints figures; judges nothing.
#   bench/code_reload.sh [SECOND...]   (default 60 150; run after a build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/${BUILD_DIR:-build}"
seconds=("$@")
[ ${#seconds[@]} -gt 0 ] || seconds=(60 150)
source_file="$root/demo/super.cpp"
backup=$(mktemp)
cp "$source_file" "$backup"
restore() { cp "$backup" "$source_file"; rm -f "$backup"; cmake --build "$build" --target saltglass-effects >/dev/null; }
trap restore EXIT
measure() {
  local from=$1 support="$root/tests/support" question window player start shot before after
  (cd "$build" && exec ./saltglass --dev --mute --window 640x360 --from "$from") >/dev/null 2>&1 &
  player=$!
  for _ in $(seq 100); do question=$("$support/window_id.sh" Olvaren); [ -n "$question" ] && break; sleep 0.1; done
  [ -n "$question" ] && xdotool windowactivate --sync "$question" key Return
  for _ in $(seq 300); do window=$("$support/window_id.sh" "Saltglass - Olvaren"); [ -n "$window" ] && break; sleep 0.1; done
  sleep 3  # the seek to the second lands
  xdotool windowactivate --sync "$window" key space
  sleep 0.5
  before=$(import -window "$window" rgb:- | md5sum)
  sed -i 's/glClearColor(current\[0\], current\[1\], current\[2\], 0);/glClearColor(current[2], current[1], current[0], 0);/' "$source_file"
  start=$(date +%s.%N)
  cmake --build "$build" --target saltglass-effects >/dev/null
  local built=$(echo "$(date +%s.%N) - $start" | bc)
  for _ in $(seq 600); do
    after=$(import -window "$window" rgb:- | md5sum)
    [ "$after" != "$before" ] && break
    sleep 0.05
  done
  local shown=$(echo "$(date +%s.%N) - $start" | bc)
  printf 'at %4s s: %.2f s from the save to the new picture (the build %.2f s)\n' "$from" "$shown" "$built"
  kill $player; wait $player 2>/dev/null || true
  cp "$backup" "$source_file"
  cmake --build "$build" --target saltglass-effects >/dev/null
}
export -f measure
for s in "${seconds[@]}"; do
  OV_SCREEN=1024x768 bash "$root/tests/support/with-x.sh" bash -c "$(declare -f measure); root='$root' build='$build' source_file='$source_file' backup='$backup' measure $s"
done
