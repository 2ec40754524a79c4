#!/usr/bin/env bash
# Runs a command on a private Xvfb server (a free display number) with the openbox
# window manager, and stops both afterwards by process id.
set -uo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
if [ ! -s "$dir/display" ]; then
  echo "with-x: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; kill $xvfb 2>/dev/null; rm -rf "$dir"; exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
export NO_AT_BRIDGE=1
openbox >"$dir/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
"$@"
status=$?
kill $wm $xvfb 2>/dev/null
wait $wm $xvfb 2>/dev/null
rm -rf "$dir"
exit $status
