#!/usr/bin/env bash
# A game killed outright (kill -9) at the human's key wait comes back with --continue to the
# very picture it was left at, and plays on; a plain start after it starts as the original, with
# the title; and --continue with nothing kept says so in one line and starts a new game.
#   continue_test.sh ZEMMAT TONES_PY OUT_DIR
set -u
zemmat=$1 out=$3
mkdir -p "$out"
source "$(dirname "$0")/game.sh"
# A state folder of the test's own, where a user's would be ~/.local/state.
export XDG_STATE_HOME=$out/state
rm -rf "$XDG_STATE_HOME"
kept=$XDG_STATE_HOME/zemmat/game

# The window's pixels of shot $1, as a hash.
pixels() { convert "$out/$1.png" rgb:- | md5sum | cut -d' ' -f1; }
# True once the kept game holds the keys $1 (its "keys" line), that is, once the game has read
# them all.
kept_keys() { grep -qx "keys $1" "$kept" 2>/dev/null; }
# True once two shots in a row show the same picture: the game has done drawing and waits.
settled() {
  local now
  now=$(pixels "$1")
  [ "$now" = "${last_pixels:-}" ] && return 0
  last_pixels=$now
  return 1
}

start_game --lang en
to_board
# A move off the head (always open in the first round), then the cursor one point on.
keys space Right
wait_until "the game to read the keys" kept_keys "3 32 0 77" || fail "the keys were not kept: $(cat "$kept")"
last_pixels=
wait_shot left "the picture to settle" settled left || fail "the picture never settled"
left=$(pixels left)
kill -9 "$pid"
wait "$pid" 2>/dev/null

start_game --continue
last_pixels=
wait_shot back "the game to come back" settled back || fail "the game did not come back"
[ "$(pixels back)" = "$left" ] || fail "the game came back to another picture (see $out/left.png, $out/back.png)"
# The game's own lines only: SDL's disk sound driver, which records the sound, has its say too.
said() { grep '^zemmat:' "$out/stderr"; }
[ -n "$(said)" ] && fail "--continue said: $(said)"
# It plays on: the cursor goes back, the move is taken back and played again, and the game is
# given up, which counts as lost once a move was made.
keys Left ctrl+z space
wait_until "the game to read the keys" kept_keys "7 32 0 77 0 75 26 32" ||
  fail "the keys were not kept: $(cat "$kept")"
press_escape
[ -e "$kept" ] && fail "a game given up is still kept"

# Given up with no move on the board: not a loss. Then --continue with nothing kept.
start_game --continue
[ "$(said)" = "zemmat: there is no unfinished game to continue; a new game starts" ] ||
  fail "--continue with nothing kept said: $(said)"
wait_shot title "the title's words" words_shown title || fail "no title for the new game"
keys space
press_escape

# A plain start is the original's, title and all, even with a game kept.
start_game
to_board
keys space
wait_until "the game to read the key" kept_keys "1 32" || fail "the key was not kept"
kill -9 "$pid"
wait "$pid" 2>/dev/null
start_game
wait_shot title2 "the title's words" words_shown title2 || fail "a plain start showed no title"
keys space
press_escape

"$zemmat" --stats >"$out/stats" || fail "--stats failed"
[ "$(grep '^original ' "$out/stats" | tr -s ' ')" = "original 0 1 0 0" ] ||
  fail "the record after one game given up: $(cat "$out/stats")"

[ "$failures" = 0 ] && echo "a killed game comes back to its picture with --continue, and plays on"
exit "$failures"
