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
# The share of the picture in the help window's red, in percent.
red_share() { colour_share "$1" 'rgb(170,0,0)'; }

# The title: one key ends the growing ellipses, the next the scattered words. The computer's
# turn follows at once; the human's keys then move the cursor and open and close the help.
sleep 0.5
keys space
keys space
sleep 1
keys Right Left Up Down Home End
shot before-help
keys F1
shot help
keys a
shot after-help
[ "$(red_share help)" -ge 15 ] || fail "F1 showed no help window (red: $(red_share help) %)"
[ "$(red_share before-help)" -le 5 ] || fail "red all over before F1 ($(red_share before-help) %)"
diff=$(compare -metric AE "$out/before-help.png" "$out/after-help.png" "$out/help-diff.png" 2>&1)
[ "$diff" = 0 ] || fail "the board differs in $diff pixels after the help closed (see $out)"
# Once the speaker has been idle for a second it closes, and the next sound opens it again and
# starts a new recording: so what is recorded from here on is Esc's alone.
sleep 1.5
rm -f "$out/audio.raw"
keys Escape

wait_exit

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
