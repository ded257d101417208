# Sourced by the shell tests: what each of them opens with.
#   fail MESSAGE...   prints the failure and counts it in $failures; a test ends with
#                     exit "$failures"
#   at_exit COMMAND   runs COMMAND when the script ends, with every other one given
#   temp_dir NAME     sets NAME to a fresh temporary folder, removed when the script ends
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

# Waits are for what must come, up to a minute each, so a loaded machine only makes a test
# slower; none is a fixed pause that the verdict hangs on.
patience=600 # tenths of a second

# Waits up to $patience for process $1 to end, whoever started it; false if it still runs.
wait_gone() {
  for _ in $(seq "$patience"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}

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
