#!/usr/bin/env bash
# The real window under a virtual X server: the picture on screen is the scaler's, pixel for
# pixel, also after Alt+Enter with no window manager; keys arrive as the game's codes; closing
# the window in any kind of wait ends the program with exit code 0.
#   window_test.sh WINDOW_CHECK CLOSE_WINDOW OUT_DIR
set -u
check=$1 close_window=$2 out=$3
mkdir -p "$out"
source "$(dirname "$0")/xvfb.sh"
require_imagemagick

# Starts the check program with its arguments and waits until its picture is on screen.
start() {
  wait_windows_gone '^Zemmat$'
  # The last program's "ready" must not be read as this one's: the shell truncates the file
  # only once the new program's process is under way.
  rm -f "$out/stdout" "$out/stderr"
  "$check" "$@" >"$out/stdout" 2>"$out/stderr" &
  pid=$!
  # Ready, and its window on the X server: a loaded server takes in a program's requests
  # when it gets round to them.
  for _ in $(seq "$patience"); do
    grep -qs '^ready$' "$out/stdout" && [ -n "$(window_id)" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "check program never got ready:"
  cat "$out/stderr"
  exit 1
}

window_id() { xdotool search --name '^Zemmat$' 2>/dev/null | head -n 1; }

# Takes screenshots of the window until one is the scaler's picture for `size`, pixel for
# pixel: a repaint after a resize or a toggle comes when the program gets to it.
check_picture() {
  local size=$1 shot_size diff
  for _ in $(seq "$patience"); do
    xwd -silent -id "$id" -out "$out/shot.xwd"
    convert "xwd:$out/shot.xwd" "$out/shot-$size.png"
    shot_size=$(identify -format '%wx%h' "$out/shot-$size.png")
    if [ "$shot_size" = "$size" ]; then
      diff=$(compare -metric AE "$out/expected-$size.ppm" "$out/shot-$size.png" \
        "$out/diff-$size.png" 2>&1)
      [ "$diff" = 0 ] && return
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$shot_size" != "$size" ]; then
    fail "window is $shot_size, not $size"
  else
    fail "window of $size differs from the scaler's picture in $diff pixels (see $out)"
  fi
}

# Waits for the window to take `size`.
wait_size() {
  for _ in $(seq "$patience"); do
    [ "$(xdotool getwindowgeometry "$id" | awk '/Geometry/ {print $2}')" = "$1" ] && return
    sleep 0.1
  done
}

# 1. The picture, in a window wider than 4:3 so the letterbox counts too, and again after the
# window was made taller than 4:3 while the program waits for a key: through SDL's window
# surface (what window systems other than X11 get), then through Xlib, which stays for the keys.
for path in --surface ""; do
  start $path picture "$out/expected" 900x600 700x700
  id=$(window_id)
  check_picture 900x600
  xdotool windowsize "$id" 700 700
  wait_size 700x700
  check_picture 700x700
  [ -z "$path" ] && break
  xdotool windowfocus --sync "$id"
  xdotool key Escape
  wait_exit "$pid"
done

# 2. Keys, by their position on the keyboard, with Num Lock off. Alt+Enter is the window's
# (full screen needs a window manager, which this X server lacks; here it must only not
# reach the game).
xdotool windowfocus --sync "$id"
xdotool key --delay 50 Tab F1 KP_Left Up a shift+a alt+Return space Escape
wait_exit "$pid"
[ "$code" = 0 ] || fail "key run ended with $code"
keys=$(tr '\n' ' ' <"$out/stdout")
[ "$keys" = "ready 9 0 59 0 75 0 72 97 65 32 27 " ] || fail "keys read: $keys"

# 3. Alt+Enter with no window manager: full screen never happens, whatever SDL believes, and
# the picture must still be the one for the size the window really has, toggled once and
# twice, through Xlib and through SDL's window surface.
for path in "" --surface; do
  start $path picture "$out/expected" 800x600 1280x1024
  id=$(window_id)
  xdotool windowfocus --sync "$id"
  for toggle in 1 2; do
    xdotool key alt+Return
    # Time for the toggle to be taken in before the size is read; with no window manager the
    # size stays, and check_picture waits for the repaint itself.
    sleep 0.5
    size=$(xdotool getwindowgeometry "$id" | awk '/Geometry/ {print $2}')
    echo "${path:-xlib}, Alt+Enter $toggle: the window is $size"
    check_picture "$size"
  done
  xdotool key Escape
  wait_exit "$pid"
  if [ "$code" != 0 ]; then
    fail "toggle run ${path:-xlib} ended with $code; its stderr:"
    cat "$out/stderr"
  fi
done

# 4. Closing the window ends the program with 0 in every kind of wait.
for mode in key delay poll; do
  start "$mode"
  "$close_window" Zemmat || fail "$mode: no window to close"
  wait_exit "$pid"
  [ "$code" = 0 ] || fail "closing the window during '$mode' gave $code"
done

# 5. No sound device: the game still runs, and says so once on stderr.
SDL_AUDIODRIVER=no-such-driver start key
"$close_window" Zemmat
wait_exit "$pid"
[ "$code" = 0 ] || fail "without sound, closing the window gave $code"
[ "$(grep -c 'no sound' "$out/stderr")" = 1 ] || fail "stderr without sound: $(cat "$out/stderr")"

# 5. The user's own sound driver, nothing forced. Whether a device opens or not, a program that
# has been silent for over a second keeps no thread but its own and sleeps while it waits for a
# key (a sound driver that failed to open used to leave a thread waking ten times a second).
forced_audio=${SDL_AUDIODRIVER-}
unset SDL_AUDIODRIVER
start key
threads() { ls "/proc/$pid/task" | wc -l; }
# Sound comes up at the first wait: a device opens (a thread of its own) or none does (a line
# on stderr). An open device closes a second after the last tone; however late that comes on a
# loaded machine, the program is down to its own thread then.
for _ in $(seq "$patience"); do
  { [ "$(threads)" -gt 1 ] || grep -q 'no sound' "$out/stderr"; } && break
  sleep 0.1
done
for _ in $(seq "$patience"); do
  [ "$(threads)" = 1 ] && break
  sleep 0.1
done
[ "$(threads)" = 1 ] || fail "default sound driver: $(threads) threads while waiting for a key"
switches() {
  cat /proc/"$pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ {s += $2} END {print s}'
}
# A sleeping thread is never preempted, so the count is the program's own wake-ups alone. The
# window's first events (map, expose, focus) may come late from a loaded X server: the program
# must come to rest.
for _ in $(seq 30); do
  before=$(switches)
  sleep 2
  woke=$(($(switches) - before))
  [ "$woke" -le 2 ] && break
done
[ "$woke" -le 2 ] || fail "default sound driver: woke $woke times in 2 s while waiting for a key"
"$close_window" Zemmat
wait_exit "$pid"
[ "$code" = 0 ] || fail "default sound driver: closing the window gave $code"
[ -n "$forced_audio" ] && export SDL_AUDIODRIVER=$forced_audio

[ "$failures" = 0 ] && echo "all window checks passed"
exit "$failures"
