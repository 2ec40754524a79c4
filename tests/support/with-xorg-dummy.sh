#!/usr/bin/env bash
# Runs a command on a private Xorg server with the dummy video driver, which offers
# real screen modes to list and switch between (Xvfb offers one), and stops it
# afterwards by process id. Exits 77 (skipped) when Xorg cannot start here.
set -uo pipefail
dir=$(mktemp -d)
cat >"$dir/xorg.conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    # The screen starts in the first mode named: its largest, as a monitor runs
    # at its own size.
    Modes "1920x1080" "1280x1024" "1280x720" "1024x768" "800x600" "640x480" "320x200"
  EndSubSection
EndSection
CONF
Xorg -displayfd 3 -config "$dir/xorg.conf" -noreset -nolisten tcp -logfile "$dir/xorg.log" \
  3>"$dir/display" >"$dir/out" 2>&1 &
server=$!
source "$(dirname "$0")/wait.sh"
starting() { [ -s "$dir/display" ] || ! kill -0 $server 2>/dev/null; }
wait_until 60 "Xorg to name its display" starting
if [ ! -s "$dir/display" ]; then
  echo "with-xorg-dummy: Xorg did not start here; skipping" >&2
  tail -5 "$dir/out" >&2
  kill $server 2>/dev/null; rm -rf "$dir"; exit 77
fi
source "$(dirname "$0")/x-session.sh"
run_in_session "$@"
