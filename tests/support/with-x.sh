#!/usr/bin/env bash
# Runs a command on a private Xvfb server (a free display number) with the openbox
# window manager, and stops both afterwards by process id. OV_SCREEN=WxH sets
# the screen's size (1280x1024).
set -uo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${OV_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
source "$(dirname "$0")/wait.sh"
wait_until 60 "Xvfb to name its display" test -s "$dir/display"
if [ ! -s "$dir/display" ]; then
  echo "with-x: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; kill $server 2>/dev/null; rm -rf "$dir"; exit 1
fi
source "$(dirname "$0")/x-session.sh"
run_in_session "$@"
