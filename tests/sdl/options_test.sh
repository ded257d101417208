#!/usr/bin/env bash
# The command line, with no display at all, so a program that wrongly went on to open a window
# could not do so quietly: it would print the graphics failure instead and end with exit code 0.
#   options_test.sh ZEMMAT VERSION
set -u
zemmat=$1 version=$2
source "$(dirname "$0")/../support/script.sh"
temp_dir out
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

# Runs the program with the arguments given; sets code, stdout and stderr.
run() {
  timeout 60 "$zemmat" "$@" </dev/null >"$out/stdout" 2>"$out/stderr"
  code=$?
  stdout=$(cat "$out/stdout")
  stderr=$(cat "$out/stderr")
}

run --help
[ "$code" = 0 ] || fail "--help: exit code $code"
[ -z "$stderr" ] || fail "--help wrote to stderr: $stderr"
[ "$(head -n 1 <<<"$stdout")" = "Usage: zemmat [--continue] [--fullscreen] [--mute]" ] ||
  fail "--help starts: $(head -n 1 <<<"$stdout")"
for word in --continue --fullscreen --mute --level --lang --palette --stats --reset-stats --review --help \
  --version Space Tab F1 F2 F9 Backspace Ctrl+Z Esc Alt+Enter Ctrl+M; do
  grep -qF -- "$word" <<<"$stdout" || fail "--help does not mention $word"
done
usage=$stdout
grep -qF -- "--level beginner|original|strong" <<<"$stdout" || fail "--help does not name the three levels"

# Each level is taken: with --version after it, the run prints the version and opens nothing.
for level in beginner original strong; do
  run --level "$level" --version
  [ "$code" = 0 ] && [ "$stdout" = "zemmat $version" ] && [ -z "$stderr" ] ||
    fail "--level $level: exit code $code, printed $stdout$stderr"
done

run --version
[ "$code" = 0 ] || fail "--version: exit code $code"
[ "$stdout" = "zemmat $version" ] || fail "--version printed: $stdout"
[ -z "$stderr" ] || fail "--version wrote to stderr: $stderr"

# Wrong command lines: one line saying what is wrong, then the usage, on stderr; exit code 2.
while IFS='|' read -r args first; do
  read -r -a argv <<<"$args"
  run "${argv[@]}"
  [ "$code" = 2 ] || fail "$args: exit code $code"
  [ -z "$stdout" ] || fail "$args wrote to stdout: $stdout"
  [ "$(head -n 1 <<<"$stderr")" = "$first" ] || fail "$args: first line $(head -n 1 <<<"$stderr")"
  [ "$(tail -n +2 <<<"$stderr")" = "$usage" ] || fail "$args: no usage after the first line"
done <<'CASES'
--bogus|zemmat: unknown option '--bogus'
-f|zemmat: unknown option '-f'
stray|zemmat: unexpected argument 'stray'
--mute extra|zemmat: unexpected argument 'extra'
--fullscreen --mute -x --help|zemmat: unknown option '-x'
--level hard|zemmat: --level wants beginner, original or strong, not 'hard'
--level Beginner|zemmat: --level wants beginner, original or strong, not 'Beginner'
--level --version|zemmat: --level wants beginner, original or strong, not '--version'
--level|zemmat: --level wants beginner, original or strong, not ''
--palette grey|zemmat: --palette wants original or clear, not 'grey'
--palette|zemmat: --palette wants original or clear, not ''
--lang de|zemmat: --lang wants en or ru, not 'de'
--lang=EN|zemmat: --lang wants en or ru, not 'EN'
--lang|zemmat: --lang wants en or ru
--lang=|zemmat: --lang wants en or ru
--lang en --lang fr|zemmat: --lang wants en or ru, not 'fr'
CASES

# A huge argument (a file pasted, a runaway expansion) is quoted by its start only, cut at a
# character's edge: the whole line stays short and is valid UTF-8.
for arg in "--$(printf 'x%.0s' $(seq 100000))" "$(printf 'ж%.0s' $(seq 50000))"; do
  run "$arg"
  first=$(head -n 1 <<<"$stderr")
  [ "$code" = 2 ] || fail "a long argument: exit code $code"
  [ "${#first}" -le 120 ] || fail "a long argument is echoed in a line of ${#first} characters"
  [[ "$first" == "zemmat: "*"'${arg:0:20}"*"...'" ]] || fail "a long argument: $(cut -c1-120 <<<"$first")"
  iconv -f UTF-8 -t UTF-8 <<<"$first" >/dev/null 2>&1 || fail "a long argument is cut inside a character"
done

# The record of results: shown, cleared, and a damaged one left as it is. Each run gets a state
# folder of its own, as a user's would be.
export XDG_STATE_HOME=$out/state
run --stats
[ "$code" = 0 ] || fail "--stats with no record: exit code $code"
[ "$(sed -n 2,4p <<<"$stdout" | tr -s ' ')" = $'beginner 0 0 0 0\noriginal 0 0 0 0\nstrong 0 0 0 0' ] ||
  fail "--stats with no record: $stdout"
mkdir -p "$XDG_STATE_HOME/zemmat"
# As the versions before the beginner level kept it: read whole, and left as it is.
printf 'zemmat record 1\noriginal 5 3 2 4\nstrong 1 6 0 1\nend\n' >"$XDG_STATE_HOME/zemmat/record"
cp "$XDG_STATE_HOME/zemmat/record" "$out/earlier"
run --stats
[ "$(sed -n 2,4p <<<"$stdout" | tr -s ' ')" = $'beginner 0 0 0 0\noriginal 5 3 2 4\nstrong 1 6 0 1' ] ||
  fail "--stats of an earlier version's record printed: $stdout"
cmp -s "$out/earlier" "$XDG_STATE_HOME/zemmat/record" || fail "--stats changed the record"
printf 'zemmat record 2\nbeginner 2 1 0 2\noriginal 5 3 2 4\nstrong 1 6 0 1\nend\n' \
  >"$XDG_STATE_HOME/zemmat/record"
run --stats
[ "$(sed -n 2p <<<"$stdout" | tr -s ' ')" = "beginner 2 1 0 2" ] || fail "--stats printed: $stdout"
run --reset-stats
[ "$code" = 0 ] || fail "--reset-stats: exit code $code"
[ "$stderr" = "zemmat: the record of results is cleared" ] || fail "--reset-stats said: $stderr"
run --stats
[ "$(sed -n 2,4p <<<"$stdout" | tr -s ' ')" = $'beginner 0 0 0 0\noriginal 0 0 0 0\nstrong 0 0 0 0' ] ||
  fail "--stats after the reset: $stdout"
printf 'zemmat record 1\noriginal 5 3 9 4\n' >"$XDG_STATE_HOME/zemmat/record"
cp "$XDG_STATE_HOME/zemmat/record" "$out/damaged"
run --stats
[ "$code" = 1 ] || fail "--stats of a damaged record: exit code $code"
[ "$stderr" = "zemmat: the record of results is not readable: it is cut short or damaged" ] ||
  fail "--stats of a damaged record said: $stderr"
cmp -s "$out/damaged" "$XDG_STATE_HOME/zemmat/record" || fail "--stats changed a damaged record"

# The review of the last game finished: none yet is one line and exit code 1; a kept trace is
# reviewed as zemmat-sim reviews it; a damaged one is one line and exit code 1.
export XDG_STATE_HOME=$out/review-state
run --review
[ "$code" = 1 ] || fail "--review with no game: exit code $code"
[ "$stderr" = "zemmat: no finished game to review" ] || fail "--review with no game said: $stderr"
mkdir -p "$XDG_STATE_HOME/zemmat"
golden=$(dirname "$0")/../golden
cp "$golden/review_trace.jsonl" "$XDG_STATE_HOME/zemmat/trace-7"
echo 7 >"$XDG_STATE_HOME/zemmat/traces"
run --review
[ "$code" = 0 ] || fail "--review: exit code $code ($stderr)"
[ "$stdout" = "$(cat "$golden/review.txt")" ] || fail "--review printed: $(head -n 3 <<<"$stdout")"
echo '{"event":"game"' >"$XDG_STATE_HOME/zemmat/trace-7"
run --review
[ "$code" = 1 ] || fail "--review of a damaged trace: exit code $code"
[ "$(wc -l <<<"$stderr")" = 1 ] && [[ "$stderr" == "zemmat: the last game's trace cannot be reviewed: "* ]] ||
  fail "--review of a damaged trace said: $stderr"
unset XDG_STATE_HOME

[ "$failures" = 0 ] && echo "--help, --version, the record and wrong command lines behave, no window needed"
exit "$failures"
