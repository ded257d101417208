#!/usr/bin/env bash
# The mute key and --mute in the real game under a virtual X server, its sound recorded by
# SDL's disk audio driver. Ctrl+M belongs to the window: it must not reach the game (the title
# would end at any key) and it silences the sound without shortening anything, so a muted Esc
# jingle keeps the audio device busy as long as an audible one does. --mute starts silent and
# Ctrl+M brings the sound back.
#   mute_test.sh ZEMMAT TONES_PY OUT_DIR
set -u
zemmat=$1 tones=$2 out=$3
mkdir -p "$out"
source "$(dirname "$0")/game.sh"

rate=48000
# Milliseconds of 16-bit mono samples in a recording.
length_ms() { echo $(($(stat -c %s "$1") * 1000 / (2 * rate))); }

# Esc, then the recording of its jingle kept as $1.raw.
quit() {
  press_escape
  mv "$out/audio.raw" "$out/$1.raw" 2>/dev/null || fail "$1: nothing recorded"
}

# Heard tones as "start length hz" lines.
heard() { python3 "$tones" "$1"; }

# 1. Sound on at the start. Ctrl+M twice during the title: off and on again, and two keys that
# the game saw would have ended the title. Then off for the Esc jingle.
start_game
keys ctrl+m ctrl+m
# Two pictures later the game has taken in both keys; the title shows a few grey words at
# most, the board at least 40 % grey.
title_moves_on 2
shot title
[ "$(colour_share title "$grey")" -lt 25 ] || fail "Ctrl+M reached the game: the title ended"
to_board
keys ctrl+m
quit muted
[ -z "$(heard "$out/muted.raw")" ] || fail "muted, yet heard: $(heard "$out/muted.raw")"

# 2. --mute: silent from the start; Ctrl+M brings the Esc jingle back.
start_game --mute
to_board
# The title's rising tones and the dice so far, all recorded while muted, once the device has
# closed on the silence after them.
wait_silent
cp "$out/audio.raw" "$out/title.raw" 2>/dev/null || fail "--mute: nothing recorded"
[ -z "$(heard "$out/title.raw")" ] || fail "--mute, yet heard: $(heard "$out/title.raw")"
keys ctrl+m
quit heard
python3 "$tones" --expect 500,750,1000 "$out/heard.raw" ||
  fail "after Ctrl+M the Esc jingle is not heard; tones: $(heard "$out/heard.raw")"

# The jingle's three 100 ms tones keep the device open for their whole length, muted as heard.
# (How much longer each recording runs, until the device has closed, is the machine's.)
muted=$(length_ms "$out/muted.raw") loud=$(length_ms "$out/heard.raw")
echo "Esc jingle recorded: muted $muted ms, heard $loud ms"
[ "$muted" -ge 300 ] || fail "the muted jingle lasted $muted ms, not 300"
[ "$loud" -ge 300 ] || fail "the heard jingle lasted $loud ms, not 300"

[ "$failures" = 0 ] && echo "Ctrl+M and --mute silence the game without changing its timing"
exit "$failures"
