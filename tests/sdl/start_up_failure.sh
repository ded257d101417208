#!/usr/bin/env bash
# With no display the game explains on the console, waits for Enter and ends with exit code 0;
# with its input closed it ends at once instead of hanging. Run as a user over ssh or on a text
# console would: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER unset, and SDL left to fall back
# on its drivers that draw nowhere.
#   start_up_failure.sh ZEMMAT
set -u
zemmat=$1
source "$(dirname "$0")/../support/script.sh"
temp_dir out
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

expected=$(printf '%s\n%s' 'Ошибка при загрузке графического драйвера: ' \
  '====   Graphics hardware not detected')

# Waiting for Enter after the message: blocked in a read of its input, which is a pipe here
# (the kernel names the wait after the pipe's read, whatever its version), then done once
# Enter comes.
mkfifo "$out/stdin"
"$zemmat" <"$out/stdin" >"$out/stdout" 2>"$out/stderr" &
pid=$!
exec 3>"$out/stdin"
reading_input() {
  [ "$(cat "$out/stdout")" = "$expected" ] && [[ "$(cat "/proc/$pid/wchan" 2>/dev/null)" == *pipe* ]]
}
wait_until -p "$pid" "the message, then a read of the input" reading_input ||
  fail "ended or went on without waiting for Enter (wait: $(cat "/proc/$pid/wchan" 2>/dev/null))"
printf '\n' >&3
exec 3>&-
# However loaded the machine, a minute is far more than the program needs to end.
wait_exit "$pid"
case $code in
  0) ;;
  "still running") fail "still running after Enter (no display was noticed?)" ;;
  *) fail "exit code $code after Enter" ;;
esac
[ "$(cat "$out/stdout")" = "$expected" ] || fail "console shows: $(cat "$out/stdout")"
grep -q 'no display' "$out/stderr" || fail "no reason on stderr: $(cat "$out/stderr")"

# Input already closed: no line will ever come, and the program must not wait for one. Each
# case is a way of having no display, with what it sets on top of the unset variables:
#   nothing       the plain case again
#   DISPLAY=:...  a display that is gone (a stale ssh forwarding): X fails, SDL falls back
#   SDL_VIDEODRIVER=x11
#                 a driver the user named that cannot start: SDL's own failure, not ours
while read -r label setting; do
  timeout 60 env $setting "$zemmat" </dev/null >"$out/stdout2" 2>"$out/stderr2"
  code=$?
  [ "$code" = 0 ] || fail "$label: exit code $code with input closed (124 means it hung)"
  [ "$(cat "$out/stdout2")" = "$expected" ] || fail "$label: console shows: $(cat "$out/stdout2")"
  [ -s "$out/stderr2" ] || fail "$label: nothing on stderr says why"
  # A display that was named is named back, not asked for.
  if [[ "$setting" == DISPLAY=* ]]; then
    grep -qF "$setting" "$out/stderr2" || fail "$label: stderr does not name $setting"
    grep -q 'set DISPLAY' "$out/stderr2" && fail "$label: asks to set DISPLAY: $(cat "$out/stderr2")"
  fi
done <<'EOF'
nothing
gone-display DISPLAY=:40321
named-x11 SDL_VIDEODRIVER=x11
EOF

# The language is the command line's alone: an English locale leaves the console Russian, and
# --lang en speaks English whatever the locale says, with no Cyrillic anywhere.
# Runs with an English locale and the arguments given; the first console line must be $1.
check_language() {
  local first=$1
  shift
  timeout 60 env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE=en "$zemmat" "$@" \
    </dev/null >"$out/stdout4" 2>"$out/stderr4"
  code=$?
  [ "$code" = 0 ] || fail "$*: exit code $code"
  [ "$(cat "$out/stdout4")" = "$(printf '%s\n%s' "$first" '====   Graphics hardware not detected')" ] ||
    fail "${*:-no arguments}, English locale: console shows: $(cat "$out/stdout4")"
}
check_language 'Ошибка при загрузке графического драйвера: '
check_language 'Error loading the graphics driver: ' --lang en
grep -qP '[\x{0400}-\x{04FF}]' "$out/stdout4" "$out/stderr4" &&
  fail "--lang en: Cyrillic on the console: $(cat "$out/stdout4" "$out/stderr4")"

# A driver that draws nowhere is the user's choice once named: the game then runs (and is
# ended here after two seconds) instead of giving up.
timeout 2 env SDL_VIDEODRIVER=offscreen "$zemmat" </dev/null \
  >"$out/stdout3" 2>/dev/null
code=$?
[ "$code" = 124 ] || fail "with SDL_VIDEODRIVER=offscreen named the game ended with $code"
[ -s "$out/stdout3" ] && fail "with SDL_VIDEODRIVER=offscreen named: $(cat "$out/stdout3")"

[ "$failures" = 0 ] && echo "start-up failure path behaves"
exit "$failures"
