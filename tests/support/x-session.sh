# Sourced by with-x.sh and with-xorg-dummy.sh once their server has written its
# display number to $dir/display: runs "$@" there under openbox, then stops the
# window manager and the server ($server) by process id and exits with the
# command's status.
#
# The window manager is kept running: should openbox end while the command runs
# (it is one process among the many a parallel test run starts), it is started
# again, and each end is noted in its log, which is printed when the command
# failed, with the windows the server had.
wm_answers() { wmctrl -m >/dev/null 2>&1; }

run_in_session() {
  export DISPLAY=":$(head -n1 "$dir/display")"
  export NO_AT_BRIDGE=1
  (
    trap 'kill $child 2>/dev/null; exit 0' TERM
    while :; do
      openbox >>"$dir/openbox.log" 2>&1 &
      child=$!
      wait $child
      echo "with-x: openbox ended with status $? at $(date +%T.%N)" >>"$dir/openbox.log"
      sleep 0.2
    done
  ) &
  local wm=$!
  if ! wait_until 60 "a window manager on $DISPLAY" wm_answers; then
    cat "$dir/openbox.log" >&2
  fi
  "$@"
  local status=$?
  # Killing the loop below ends the last openbox; any end before that is news.
  if grep -q "openbox ended" "$dir/openbox.log" 2>/dev/null; then
    echo "with-x: the window manager on $DISPLAY ended during the run and was started again:" >&2
    grep "openbox ended" "$dir/openbox.log" >&2
  fi
  if [ $status -ne 0 ]; then
    echo "with-x: on $DISPLAY the command ended with $status; the window manager's log:" >&2
    cat "$dir/openbox.log" >&2
    xwininfo -root -tree 2>&1 | grep -v "has no name" | head -30 >&2
  fi
  kill $wm 2>/dev/null
  wait $wm 2>/dev/null
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
  exit $status
}
