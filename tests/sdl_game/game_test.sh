#!/usr/bin/env bash
# The real game in a window under a virtual X server, played with keys the way a person would:
# the title dismissed, the computer's first turn, the cursor moved, the help window opened and
# closed, then Esc. The game must end with exit code 0, and the sound it made (recorded by
# SDL's disk audio driver) must end with the rising jingle of Esc: 500, 750 and 1000 Hz, each
# 100 ms within 3 ms, the last one too although the program ends right after it.
#   game_test.sh ZEMMAT TONES_PY OUT_DIR
set -u
zemmat=$1 tones=$2 out=$3
mkdir -p "$out"
source "$(dirname "$0")/game.sh"

start_game
# The title; the computer's turn follows at once, then the human's keys move the cursor and
# open and close the help. The keys queue up; the help's red shows once all before it are
# done, and its going shows that the key closing it was read.
to_board
keys Right Left Up Down Home End F1
shot_until help "$red" -ge 15 "F1 showed no help window"
keys a
shot_until before-help "$red" -le 5 "the help window stayed after a key"
# Once more, from a board that is settled: the game waits for a key.
keys F1
shot_until help "$red" -ge 15 "F1 showed no help window the second time"
keys a
shot_until after-help "$red" -le 5 "the help window stayed after a key the second time"
diff=$(compare -metric AE "$out/before-help.png" "$out/after-help.png" "$out/help-diff.png" 2>&1)
[ "$diff" = 0 ] || fail "the board differs in $diff pixels after the help closed (see $out)"

press_escape
if [ ! -s "$out/audio.raw" ]; then
  fail "no sound recorded"
else
  python3 "$tones" "$out/audio.raw" >"$out/tones.txt"
  python3 "$tones" --expect 500,750,1000 --length 100 --within 3 "$out/audio.raw" ||
    fail "the sound does not end with the rising jingle of 100 ms tones; tones heard (start ms, length ms, Hz):
$(cat "$out/tones.txt")"
fi

[ "$failures" = 0 ] && echo "the game plays in a window and ends on Esc with its jingle"
exit "$failures"
