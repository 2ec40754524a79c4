# Sourced by with-x.sh and with-xorg-dummy.sh once their server has written its
# display number to $dir/display: runs "$@" there under openbox, then stops the
# window manager and the server ($server) by process id and exits with the
# command's status.
run_in_session() {
  export DISPLAY=":$(head -n1 "$dir/display")"
  export NO_AT_BRIDGE=1
  openbox >"$dir/openbox.log" 2>&1 &
  local wm=$!
  for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
  "$@"
  local status=$?
  kill $wm "$server" 2>/dev/null
  wait $wm "$server" 2>/dev/null
  rm -rf "$dir"
  exit $status
}
