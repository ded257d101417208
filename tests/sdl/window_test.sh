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
  wait_until -p "$pid" "the check program's picture on screen" ready && return 0
  echo "check program never got ready:"
  cat "$out/stderr"
  exit 1
}

window_id() { xdotool search --name '^Zemmat$' 2>/dev/null | head -n 1; }
ready() { grep -qs '^ready$' "$out/stdout" && [ -n "$(window_id)" ]; }
window_size() { xdotool getwindowgeometry "$id" | awk '/Geometry/ {print $2}'; }

# True when shot shot-SIZE is the scaler's picture for a window of SIZE, pixel for pixel; sets
# shot_size and diff.
picture_is() {
  local size=$1
  diff=
  shot_size=$(identify -format '%wx%h' "$out/shot-$size.png")
  [ "$shot_size" = "$size" ] || return 1
  diff=$(compare -metric AE "$out/expected-$size.ppm" "$out/shot-$size.png" \
    "$out/diff-$size.png" 2>&1)
  [ "$diff" = 0 ]
}

# Waits for the window to show the scaler's picture for `size`: a repaint after a resize or a
# toggle comes when the program gets to it.
check_picture() {
  local size=$1 shot_size= diff=
  wait_shot "shot-$size" "the scaler's picture of $size" picture_is "$size" && return
  if [ "$shot_size" != "$size" ]; then
    fail "window is $shot_size, not $size"
  else
    fail "window of $size differs from the scaler's picture in $diff pixels (see $out)"
  fi
}

size_is() { [ "$(window_size)" = "$1" ]; }
# True once the program has read $1 spaces.
spaces_read() { [ "$(grep -c '^32$' "$out/stdout")" -ge "$1" ]; }

# 1. The picture, in a window wider than 4:3 so the letterbox counts too, and again after the
# window was made taller than 4:3 while the program waits for a key: through SDL's window
# surface (what window systems other than X11 get), then through Xlib, which stays for the keys.
for path in --surface ""; do
  start $path picture "$out/expected" 900x600 700x700
  id=$(window_id)
  check_picture 900x600
  xdotool windowsize "$id" 700 700
  wait_until "the window to take 700x700" size_is 700x700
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
    # The keys come in order: once the space after it is read, the toggle has been taken in
    # and the size is the one it leaves. check_picture waits for the repaint itself.
    xdotool key alt+Return space
    wait_until -p "$pid" "the space after Alt+Enter $toggle" spaces_read "$toggle" ||
      fail "${path:-xlib}: the key after Alt+Enter $toggle was never read"
    size=$(window_size)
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
sound_up() { [ "$(threads)" -gt 1 ] || grep -q 'no sound' "$out/stderr"; }
wait_until -p "$pid" "the sound device to open or fail" sound_up
# Resting: its one thread blocked in a wait for its file descriptors with no time limit, which
# only an event can end. The kernel shows the system call the thread is blocked in and its
# arguments; the numbers are x86-64's and, for arm64 and riscv64, the generic table's. The
# window's first events (map, expose, focus) may come late from a loaded X server: the program
# comes to rest once they are handled.
case $(uname -m) in
  x86_64) waits='7:3 271:3p 23:5p 270:5p 232:4 281:4' ;;
  aarch64 | riscv64) waits='73:3p 72:5p 22:4' ;;
  *) waits= ;;
esac
# Sets `blocked` to the system call and arguments the thread is blocked in ("running" while it
# runs).
resting() {
  local call wait arg limit
  blocked=$(cat "/proc/$pid/syscall" 2>/dev/null)
  [ "$(threads)" = 1 ] || return 1
  [ -z "$waits" ] && return 0
  read -ra call <<<"$blocked"
  for wait in $waits; do
    # NUMBER:ARGUMENT, the argument that limits the wait: a pointer to a time (p), null for no
    # limit, or milliseconds, -1 for none.
    [ "${call[0]}" = "${wait%%:*}" ] || continue
    arg=${wait#*:}
    limit=${call[${arg%p}]}
    if [ "$arg" != "${arg%p}" ]; then
      [ "$limit" = 0x0 ]
    else
      [ "$limit" = 0xffffffff ] || [ "$limit" = 0xffffffffffffffff ]
    fi
    return
  done
  return 1
}
[ -z "$waits" ] && echo "default sound driver: the wait itself is not judged on $(uname -m)"
wait_until -p "$pid" "the program to rest" resting ||
  fail "default sound driver: $(threads) thread(s) while waiting for a key, the program's" \
    "blocked in '$blocked' (system call, arguments)"
"$close_window" Zemmat
wait_exit "$pid"
[ "$code" = 0 ] || fail "default sound driver: closing the window gave $code"
[ -n "$forced_audio" ] && export SDL_AUDIODRIVER=$forced_audio

[ "$failures" = 0 ] && echo "all window checks passed"
exit "$failures"
