# Sourced by the game tests: the real game under a private virtual X server, its sound recorded
# by SDL's disk audio driver into $out/audio.raw. The caller sets zemmat and out.
#
# Nothing here waits a fixed time for the game: each step waits until the window shows what
# it must (or the game is in the state named), for up to a minute, so a loaded machine only
# makes the test slower. The keys themselves queue up in the game as they would for a player.
source "$(dirname "${BASH_SOURCE[0]}")/../sdl/xvfb.sh"
require python3 python3
require_imagemagick

# Starts the game with the arguments given and waits for its window; sets pid and id.
start_game() {
  wait_windows_gone '^Zemmat$'
  rm -f "$out/audio.raw"
  # SDL's disk driver, so the sound can be recorded and measured; the user's own driver, with
  # nothing forced, is what sdl.window's idle case and sdl.start_up_failure run with.
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/audio.raw" ahead "$zemmat" "$@" \
    >"$out/stdout" 2>"$out/stderr" &
  pid=$!
  id=
  if ! wait_until -p "$pid" "the game's window" window_found; then
    echo "FAIL: the game never showed its window"
    cat "$out/stderr"
    exit 1
  fi
  xdotool windowfocus --sync "$id"
}

# Sets id to the game's window; false while there is none.
window_found() {
  id=$(xdotool search --name '^Zemmat$' 2>/dev/null | head -n 1)
  [ -n "$id" ]
}

# To the focused window (the game's, since start_game), not by --window: the game ends on a key,
# and with --window xdotool gives up on the key's release once the window is gone, leaving the
# key held on the X server for the next game.
keys() { xdotool key --delay 100 "$@"; }

# The share of picture $1 in colour $2, in percent (a whole number).
colour_share() {
  convert "$out/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(mean*100)]' info:
}

# The share of picture $1 in colour $2, in thousandths.
colour_permille() {
  convert "$out/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(mean*1000)]' info:
}

grey='rgb(170,170,170)' # the board field
red='rgb(170,0,0)'      # the help window
white='rgb(255,255,255)'

# True when the share of colour $2 in shot $1, in percent, compares with $4 by $3 (-ge, -le,
# ...); sets share.
share_is() {
  share=$(colour_share "$1" "$2")
  [ "$share" "$3" "$4" ]
}

# Takes shots named $1 until the share of colour $2 in it (percent) compares with $4 by $3;
# fails (naming `what`, $5) if it never does.
shot_until() {
  local name=$1 colour=$2 op=$3 value=$4 what=$5 share=
  wait_shot "$name" "$what" share_is "$name" "$colour" "$op" "$value" && return 0
  fail "$what (last: $share % of $colour, see $out/$name.png)"
  return 1
}

# True once shot $1 shows the title's scattered words: the white title among them.
words_shown() { [ "$(colour_permille "$1" "$white")" -ge 3 ]; }

# From the title to the board with one key. The key that ends the scattered words is pressed
# once they show, so it is never the one that stops the ellipses.
to_board() {
  wait_shot title "the title's words" words_shown title ||
    fail "the title never showed its words"
  keys space
  shot_until board "$grey" -ge 40 "no board after the title"
}

# Waits until the title has shown $1 new pictures since now: every key sent before has then
# been seen by the game, which takes in the window's events before each picture.
title_moves_on() {
  local n=0 last
  shot moving
  last=$(md5sum <"$out/moving.png")
  wait_shot moving "$1 new pictures of the title" pictures_new "$1" ||
    fail "the title stopped moving"
}
# True once shot `moving` has changed $1 times since the last; counts in n, last.
pictures_new() {
  local now
  now=$(md5sum <"$out/moving.png")
  if [ "$now" != "$last" ]; then
    n=$((n + 1))
    last=$now
  fi
  [ "$n" -ge "$1" ]
}

# True while the game has its recording open, that is, while its sound device is open: it
# closes after a second of silence, and the next tone opens it again with a new recording.
recording() { ls -l "/proc/$pid/fd" 2>/dev/null | grep -q "$out/audio.raw"; }

# Waits for the sound device to close, so that what is recorded from the next tone on is that
# tone's and what follows alone.
silent() { ! recording; }
wait_silent() {
  wait_until "the sound device to close" silent || fail "the sound device never closed"
}

# Esc with the sound device closed; the recording then holds the Esc jingle alone.
press_escape() {
  wait_silent
  rm -f "$out/audio.raw"
  keys Escape
  game_exit
}

# Waits for the game to end, which must be with exit code 0.
game_exit() {
  wait_exit "$pid"
  case $code in
    0) ;;
    "still running") fail "the game still ran a minute after Esc" ;;
    *) fail "the game ended with $code: $(cat "$out/stderr")" ;;
  esac
}
