#!/usr/bin/env bash
# With no display the game explains on the console, waits for Enter and ends with exit code 0;
# with its input closed it ends at once instead of hanging.
#   start_up_failure.sh ZEMMAT
set -u
zemmat=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Still waiting for Enter a while after the message, then done once Enter comes.
mkfifo "$out/stdin"
"$zemmat" <"$out/stdin" >"$out/stdout" 2>"$out/stderr" &
pid=$!
exec 3>"$out/stdin"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "ended without waiting for Enter"
printf '\n' >&3
exec 3>&-
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "still running after Enter"
fi
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code after Enter"

expected=$(printf '%s\n%s' 'Ошибка при загрузке графического драйвера: ' \
  '====   Graphics hardware not detected')
[ "$(cat "$out/stdout")" = "$expected" ] || fail "console shows: $(cat "$out/stdout")"

# Input already closed: no line will ever come, and the program must not wait for one.
timeout 10 "$zemmat" </dev/null >"$out/stdout2" 2>/dev/null
code=$?
[ "$code" = 0 ] || fail "exit code $code with input closed (124 means it hung)"
grep -q '^====   ' "$out/stdout2" || fail "no message with input closed"

[ "$failures" = 0 ] && echo "start-up failure path behaves"
exit "$failures"
