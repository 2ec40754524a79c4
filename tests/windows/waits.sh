# Sourced by the Wine tests: waiting for what a user would see before acting (a
# window, its focus, a colour, a line, a file, a process's end), each wait with
# a deadline and a line that says what it waited for when the deadline passes.
# The deadlines are long: a program's start under Wine on a busy machine takes
# tens of seconds, and a deadline costs nothing when the state comes.

# Seconds for a program under Wine to show its first window (its data loaded),
# and for each later change a test waits for (a colour, a note, the focus, an end).
start_deadline=120
step_deadline=60

# wait_until SECONDS WHAT COMMAND... is the tests' own (it says on standard
# error what it waited for when the deadline passes).
source "$(dirname "${BASH_SOURCE[0]}")/../support/wait.sh"

# shown_window SECONDS TITLE: the id of the shown window with exactly this
# title, once there is one (up to SECONDS); nothing when there never is.
shown_window() {
  wait_until "$1" "a window '$2'" visible_window "$2" && echo "$found_window"
}
visible_window() {
  found_window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n1)
  [ -n "$found_window" ]
}

# takes_keys W: whether keys go to window W: it is the window manager's active
# window and holds X's input focus. Wine takes the focus itself a moment after
# the window manager activates its window; a key pressed between the two goes
# to the window before it.
takes_keys() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]
}

# press W WHAT KEY...: brings window W (WHAT, for the message) to the front,
# waits until it takes keys, then presses the KEYs. Returns 1 when it never does.
press() {
  local window=$1 what=$2
  shift 2
  wait_until "$step_deadline" "$what to take keys" front "$window" && xdotool key "$@"
}
front() {
  takes_keys "$1" && return 0
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] || xdotool windowactivate "$1" 2>/dev/null
  return 1
}

# ended PID: whether that child process has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }
