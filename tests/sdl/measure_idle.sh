#!/usr/bin/env bash
# Not a test: measures the CPU time and wake-ups of the window check program over 10 s under
# a virtual X server, for a wait mode of it (key, delay, poll), once with SDL's dummy sound
# driver and once with the default one (what a user gets, sound card or not).
#   measure_idle.sh WINDOW_CHECK [MODE]
set -u
check=$1 mode=${2:-key}
source "$(dirname "$0")/xvfb.sh"
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
switches() {
  cat /proc/"$pid"/task/*/status |
    awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s}'
}
ticks=$(getconf CLK_TCK)
# dummy takes the machine's sound set-up out of the figure; default is what a user has.
for driver in dummy default; do
  audio=${driver#default}
  env -u SDL_AUDIODRIVER ${audio:+SDL_AUDIODRIVER=$audio} "$check" "$mode" >/dev/null 2>&1 &
  pid=$!
  sleep 3 # past start-up and the sound device's idle close
  cpu0=$(cpu) sw0=$(switches)
  sleep 10
  cpu1=$(cpu) sw1=$(switches)
  threads=$(ls "/proc/$pid/task" | wc -l)
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo "mode $mode, sound driver $driver: $((cpu1 - cpu0)) CPU ticks of $((ticks * 10)) in 10 s," \
    "$((sw1 - sw0)) context switches, $threads thread(s)"
done
