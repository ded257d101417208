# Sourced by the shell tests: what each of them opens with.
#   fail MESSAGE...   prints the failure and counts it in $failures; a test ends with
#                     exit "$failures"
#   at_exit COMMAND   runs COMMAND when the script ends, with every other one given
#   temp_dir NAME     sets NAME to a fresh temporary folder, removed when the script ends
#   wait_until [-p PID] WHAT COMMAND...
#                     runs COMMAND until it succeeds (see below)
#   wait_gone PID     waits for any process to end; false if it still runs
#   wait_exit PID     waits for a process the script started; sets $code (see below)
# and require, require_imagemagick (see require.sh).
[ -n "${zm_script_sourced:-}" ] && return 0
zm_script_sourced=1
source "$(dirname "${BASH_SOURCE[0]}")/require.sh"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# One trap for everything: a second `trap ... EXIT` would silently replace the first.
zm_at_exit=()
at_exit() { zm_at_exit+=("$1"); }
zm_run_at_exit() {
  local command
  for command in "${zm_at_exit[@]}"; do eval "$command"; done
}
trap zm_run_at_exit EXIT

temp_dir() {
  local dir
  dir=$(mktemp -d) || exit 1
  printf -v "$1" '%s' "$dir"
  at_exit "rm -rf '$dir'"
}

# Every wait is for an event, never a fixed pause: a loaded machine only makes a test slower.
# The deadline is a safety net for a program that hangs, far beyond what any wait takes.
patience=60 # seconds

# wait_until [-p PID] WHAT COMMAND...
# Runs COMMAND (a function may set variables for the caller) until it succeeds, and is true
# then. False once $patience has passed, or at once when process PID (with -p) has ended
# first, saying on stdout what it waited for; the caller gives the verdict.
wait_until() {
  # Its names are its own: COMMAND sees the caller's variables, $pid among them.
  local zm_pid=
  if [ "$1" = -p ]; then
    zm_pid=$2
    shift 2
  fi
  local zm_what=$1 zm_give_up=$((EPOCHSECONDS + patience))
  shift
  until "$@"; do
    if [ -n "$zm_pid" ] && ! kill -0 "$zm_pid" 2>/dev/null; then
      # What it did just before it ended may be what was waited for.
      "$@" && return 0
      echo "process $zm_pid ended while waiting for $zm_what"
      return 1
    fi
    if ((EPOCHSECONDS >= zm_give_up)); then
      echo "waited $patience s for $zm_what, in vain"
      return 1
    fi
    sleep 0.1
  done
}

zm_gone() { ! kill -0 "$1" 2>/dev/null; }

# Waits for process $1 to end, whoever started it; false if it still runs.
wait_gone() { wait_until "process $1 to end" zm_gone "$1"; }

# Sets `code` to the exit code of process $1 once it ends; a process still running after
# $patience is killed, and `code` says "still running".
wait_exit() {
  local pid=$1
  if ! wait_gone "$pid"; then
    kill "$pid"
    wait "$pid" 2>/dev/null
    code="still running"
    return
  fi
  wait "$pid"
  code=$?
}
