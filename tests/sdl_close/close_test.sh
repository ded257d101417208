#!/usr/bin/env bash
# Closing the window ends the game at once with exit code 0 in every phase: the game runs in
# a real window under a virtual X server, is steered into the phase, and the window manager's
# close request arrives in the phase's first wait. The program must end inside that very wait
# (nothing printed after "close sent": a wait that returned would print that it survived), with
# 0. How long that took is printed for the reader; the bench measures it. Then the phases with
# sounds once more without a sound device: the game plays silently.
#   close_test.sh PHASE_GAME CLOSE_WINDOW
set -u
game=$1 close_window=$2
source "$(dirname "$0")/../sdl/xvfb.sh"
temp_dir out

run_phase() {
  local phase=$1 label=$2
  wait_windows_gone '^Zemmat$'
  # The game ends by itself once closed; two minutes is far beyond any phase, however loaded
  # the machine. (A guard of our own sleeping beside it held the test's output open, and so
  # the test, for its whole two minutes after the last phase.)
  timeout 120 "$game" "$phase" "$close_window" >"$out/stdout" 2>"$out/stderr"
  local code=$?
  local end_ns
  end_ns=$(date +%s%N)
  local sent
  sent=$(awk '/^close sent / {print $3}' "$out/stdout")
  if [ -z "$sent" ]; then
    fail "$label: the close was never sent (code $code): $(cat "$out/stdout" "$out/stderr")"
    return
  fi
  [ "$code" = 0 ] || fail "$label: exit code $code"
  local after
  after=$(sed -n '/^close sent /,$p' "$out/stdout" | tail -n +2)
  [ -z "$after" ] || fail "$label: the game went on after the close: $after"
  local ms=$(((end_ns - sent) / 1000000))
  echo "$label: $(sed -n 's/^close sent [0-9]* //p' "$out/stdout"), ended with $code after $ms ms"
}

for phase in title computer human help jingle verdict; do
  run_phase "$phase" "$phase"
done
for phase in jingle verdict; do
  SDL_AUDIODRIVER=no-such-driver run_phase "$phase" "$phase without sound"
  grep -q 'no sound' "$out/stderr" || fail "$phase without sound: stderr says $(cat "$out/stderr")"
done

[ "$failures" = 0 ] && echo "closing the window ends every phase at once"
exit "$failures"
