#!/usr/bin/env bash
# Splits the instructions of whole games between drawing and the rest, from a callgrind
# profile of the runner.
#   profile_split.sh ZEMMAT_SIM GAMES
# Drawing is every call into the graphics layer: its public entry points, which call one another
# only where text stamps its kept pixels (a small share of OutTextXY, counted twice); the auto player is the runner's stand-in for the human, whose look-ahead runs the
# move check; the rest of the game is the rules, the computer player and the turns' flow.
set -u
sim=$1 games=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" \
  "$sim" --games "$games" --seed 1 --human auto >/dev/null 2>&1 || {
  echo "callgrind failed"
  exit 1
}
callgrind_annotate --inclusive=yes --threshold=100 "$out" 2>/dev/null | awk -v games="$games" '
  function cost() { v = $1; gsub(",", "", v); return v + 0 }
  # Not the cold clones: callgrind charges them the cost of every cycle they are part of.
  /[: ]zm::sim::Run\(/ && !/\[clone/ && !run { run = cost() }
  /[: ]zm::RunProgram\(\)/ && !program { program = cost() }
  /[: ]zm::sim::AutoPlayer::NextKey\(/ && !player { player = cost() }
  /[: ]zm::(Bar|Line|Rectangle|Arc|Ellipse|FillEllipse|FloodFill|OutTextXY|GetImage|PutImage|PutPixel|InitGraph|KeptDrawing::Stamp|KeptDrawing::StampRows|KeptDrawing::Cover|KeptDrawing::EndRecording|KeptScreen::Copy|KeptScreen::EndKeeping)\(/ {
    name = $0; sub(/.*zm::/, "", name); sub(/\(.*/, "", name); sub(/KeptDrawing::/, "", name)
    sub(/KeptScreen::/, "Screen", name)
    draw[name] = cost(); drawing += cost()
  }
  END {
    rest = program - drawing - player
    printf "per game: %.2f M instructions in the game, %.1f k in the runner around it\n",
           program / games / 1e6, (run - program) / games / 1e3
    printf "  drawing          %5.1f%%  (", 100 * drawing / program
    sep = ""
    n = split("FloodFill Line Ellipse OutTextXY Bar FillEllipse Arc Rectangle GetImage PutImage PutPixel InitGraph Stamp StampRows Cover EndRecording ScreenCopy ScreenEndKeeping", names, " ")
    for (i = 1; i <= n; ++i) {
      if (!(names[i] in draw)) continue
      printf "%s%s %.1f%%", sep, names[i], 100 * draw[names[i]] / program
      sep = ", "
    }
    printf ")\n"
    printf "  rules, computer  %5.1f%%\n", 100 * rest / program
    printf "  auto player      %5.1f%%\n", 100 * player / program
  }'
