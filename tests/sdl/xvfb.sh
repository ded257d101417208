# Sourced by the window tests: starts a private virtual X server on a free display, points
# DISPLAY at it, and stops it when the test ends. Works as root and without a desktop.
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"
require Xvfb xvfb xdotool xdotool xwd x11-apps
# Runs a command ahead of the rest of the machine where that is allowed (as root, how CI runs),
# as it is elsewhere. The suite runs in parallel with builds and browsers; the game tests'
# recorded tones judge how the game paces them, not how the machine shares itself out, and a
# game that waits for its turn at the processor (or for its X server to take in a picture) a
# quarter of a second plays a tone that long, as it would for a player.
ahead() {
  if [ "$(id -u)" = 0 ]; then
    exec nice -n -10 "$@"
  else
    exec "$@"
  fi
}
xvfb_display_file=$(mktemp)
xvfb_pid=
xvfb_stop() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -f "$xvfb_display_file"
}
at_exit xvfb_stop
# Each test's server on a display number of its own, drawn from a wide range (below 40000,
# where the start-up test names a display no server holds): left to itself, Xvfb takes the
# lowest free number, which the suite's parallel tests would hand from one to the next while
# the last one's server may still be on its way out.
for _ in $(seq 50); do
  : >"$xvfb_display_file"
  # The display is part of what the tests judge: a present waits for the server to take the
  # picture in. -noreset: an X server resets itself whenever its last client leaves, and a
  # client that comes just then (the game, right after the test's own xdotool) finds no server.
  ahead Xvfb ":$((RANDOM % 30000 + 1000))" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    -noreset 3>"$xvfb_display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  # It names its display once it listens, and ends at once if another server holds the number.
  wait_until -p "$xvfb_pid" "Xvfb to name its display" test -s "$xvfb_display_file" && break
  kill "$xvfb_pid" 2>/dev/null
done
if [ ! -s "$xvfb_display_file" ]; then
  echo "FAIL: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$xvfb_display_file")"
# The number comes as soon as the server listens; a loaded one may take a while more before it
# answers a client. The tests start once it does.
zm_x_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
if ! wait_until "Xvfb on $DISPLAY to answer" zm_x_answers; then
  echo "FAIL: Xvfb on $DISPLAY does not answer" >&2
  exit 1
fi
# Nothing named: SDL picks its video driver from DISPLAY, as it does for a user on an X
# desktop, so a wrong fallback (SDL's offscreen driver) shows here too.
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# A program that has ended leaves its window on a loaded X server until the server gets round
# to its closed connection. A test that starts the next program first waits for the last one's
# window to go, so that neither a search by name nor a close request can find the old one.
zm_no_window() { [ -z "$(xdotool search --name "$1" 2>/dev/null)" ]; }
wait_windows_gone() {
  wait_until "the window named $1 to go" zm_no_window "$1" ||
    fail "a window named $1 stayed after its program ended"
}

# Saves the picture in window $id as $out/$1.png.
shot() {
  xwd -silent -id "$id" -out "$out/$1.xwd" && convert "xwd:$out/$1.xwd" "$out/$1.png"
}

# wait_shot NAME WHAT COMMAND...
# Takes shots of window $id as $out/NAME.png until COMMAND succeeds after one: what a window
# shows changes when its program gets round to drawing it. False as wait_until is (WHAT names
# what was waited for), also when process $pid ends first.
wait_shot() {
  wait_until -p "$pid" "$2" zm_shot_then "$1" "${@:3}"
}
zm_shot_then() { shot "$1" && "${@:2}"; }
