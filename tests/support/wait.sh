# Sourced by the shell tests: waiting for a state, never for a time.
#
# wait_until SECONDS WHAT COMMAND [ARGS...]
#   Runs COMMAND every tenth of a second until it succeeds, and returns 0; after
#   SECONDS without success says "timed out after SECONDS s waiting for WHAT" on
#   standard error and returns 1. The deadline is only a bound on a failure:
#   a passing run waits as long as the state takes and no longer, so deadlines
#   are set for a sanitizer build on a busy machine.
wait_until() {
  local seconds=$1 what=$2 end
  shift 2
  end=$((SECONDS + seconds))
  until "$@"; do
    if [ $SECONDS -ge $end ]; then
      echo "timed out after $seconds s waiting for $what" >&2
      return 1
    fi
    sleep 0.1
  done
}

# The deadline for a program's window or first picture: a sanitizer build
# loading the demo's data on a machine whose other core is busy.
OV_START_DEADLINE=${OV_START_DEADLINE:-90}

# True when the window manager lists a window titled $1; sets window (its id).
window_named() {
  window=$("$(dirname "${BASH_SOURCE[0]}")/window_id.sh" "$1")
  [ -n "$window" ]
}
