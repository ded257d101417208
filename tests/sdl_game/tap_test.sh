#!/usr/bin/env bash
# The real game in a window under a virtual X server, played with the mouse: a click on the
# title ends it, and a click on the human's head plays its first checker, at the window's first
# size and again in a fresh game whose window was made wide, so the picture sits letterboxed.
# In round 1 a checker may leave the head unless the computer's first turn put a checker where
# the human's dice would take it (the game's dice come from the clock): such a game is left
# for a new one; otherwise the click must play the head.
#   tap_test.sh ZEMMAT TONES_PY OUT_DIR
set -u
zemmat=$1 out=$3
mkdir -p "$out"
source "$(dirname "$0")/game.sh"

# Sets win_w, win_h and the picture's place in the window (pic_x, pic_y, pic_w, pic_h), as
# the scaler puts it: the largest 4:3 picture that fits, centred.
picture_place() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
  win_w=${geometry%x*} win_h=${geometry#*x}
  if [ $((win_w * 3)) -ge $((win_h * 4)) ]; then
    pic_h=$win_h pic_w=$(((win_h * 4 + 1) / 3))
    [ "$pic_w" -gt "$win_w" ] && pic_w=$win_w
  else
    pic_w=$win_w pic_h=$(((win_w * 3 + 2) / 4))
    [ "$pic_h" -gt "$win_h" ] && pic_h=$win_h
  fi
  pic_x=$(((win_w - pic_w) / 2)) pic_y=$(((win_h - pic_h) / 2))
}

# The window pixel at the middle of screen pixel ($1, $2): sets wx, wy.
window_point() {
  wx=$((pic_x + ((2 * $1 + 1) * pic_w) / 1280))
  wy=$((pic_y + ((2 * $2 + 1) * pic_h) / 700))
}

click_screen() {
  window_point "$1" "$2"
  xdotool mousemove --window "$id" "$wx" "$wy" click 1
}

# The colour of the window at screen pixel ($2, $3) in shot $1.
colour_at() {
  window_point "$2" "$3"
  convert "$out/$1.png" -format "%[pixel:p{$wx,$wy}]" info:
}

# True when shot $1 shows colour $4 at screen pixel ($2, $3); sets got.
colour_is() {
  got=$(colour_at "$1" "$2" "$3")
  [ "$got" = "$4" ]
}

# Waits until the window at screen pixel ($2, $3) shows colour $4; fails naming `what` ($5).
wait_colour() {
  local name=$1 x=$2 y=$3 want=$4 what=$5 got=
  wait_shot "$name" "$what" colour_is "$name" "$x" "$y" "$want" && return 0
  fail "$what (window ${win_w}x$win_h: $got at screen ($x, $y), see $out/$name.png)"
  return 1
}

light_red='srgb(255,85,85)' # the human's checkers
board_grey='srgb(170,170,170)'

computer_green='srgb(85,255,85)' # the computer's checkers

# True when shot $1 shows a computer's checker on a point a checker from the head may move to
# (2 to 7 of the human's route: the bottom row's first six, and the first past the bar).
head_may_be_blocked() {
  local x
  for x in 100 135 170 205 240 273; do
    colour_is "$1" "$x" 314 "$computer_green" && return 0
  done
  return 1
}

# A game in a window of its first size, and one made wider than 4:3: bars left and right of the
# picture.
new_game_first() { start_game; }
new_game_wide() {
  start_game
  xdotool windowsize --sync "$id" 1000 560
  xdotool windowfocus --sync "$id"
  picture_place
  [ "$win_w" = 1000 ] || fail "the window did not take the size asked (${win_w}x$win_h)"
}

# Games until one leaves the head free: the title ended by a click once its words show, then a
# click on the head's column (in the field's lower half, away from the checkers' middle) must
# take the top checker of the head's 15, centred at screen (65, 102), off it.
play_head() {
  local size=$1 game
  for game in 1 2 3 4 5; do
    "new_game_$size"
    picture_place
    wait_shot "title-$size" "the title's words" words_shown "title-$size" ||
      fail "the title never showed its words"
    click_screen 600 20
    shot_until "board-$size" "$grey" -ge 25 "a click did not end the title"
    wait_colour "head-$size" 65 102 "$light_red" "the head is not 15 checkers tall"
    if head_may_be_blocked "head-$size"; then
      echo "game $game at size $size: the computer stands in the head's way; a new game"
      press_escape
      continue
    fi
    click_screen 70 330
    wait_colour "moved-$size" 65 102 "$board_grey" "a click on the head did not play it"
    press_escape
    return
  done
  fail "five games in a row had the computer in the head's way"
}

play_head first
play_head wide

[ "$failures" = 0 ] && echo "a click ends the title and plays the head, at two window sizes"
exit "$failures"
