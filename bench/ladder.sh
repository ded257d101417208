#!/usr/bin/env bash
# The ladder: every human-side player of zemmat-sim (random, auto, greedy, engine) against every
# computer level (beginner, original, strong), GAMES games a cell (4000 unless set), sharded
# over JOBS processes (the machine's processors unless set), niced so that other work keeps the
# machine. Prints each cell's win rate of the human with its 95 % Wilson interval, the ratings
# fitted to the twelve cells, and whether the ladder is strictly ordered, as Markdown, and
# writes the same into bench/RESULTS.md under "## The ladder" (RESULTS= names another file;
# RESULTS=- writes none).
#   [GAMES=N] [JOBS=N] [RESULTS=FILE] ladder.sh BUILD_DIR
# Cell k of the twelve (human by human, computer by computer) plays the seeds from
# 7,000,000 + 100,000 k up: seeds of the runner alone, which the trainer never plays (its games
# draw from a generator of its own), and apart from the other benchmarks' (5,000,000 up).
set -euo pipefail

build=$1
here=$(dirname "$0")
sim=$build/zemmat/zemmat-sim
games=${GAMES:-4000}
jobs=${JOBS:-$(nproc)}
results=${RESULTS:-$here/RESULTS.md}
humans=(random auto greedy engine)
computers=(beginner original strong)
first_seed=7000000
block=100000

if ! [[ $games =~ ^[1-9][0-9]*$ ]] || [ "$games" -gt "$block" ]; then
  echo "ladder.sh: GAMES wants a whole number from 1 to $block, not '$games'" >&2
  exit 2
fi
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "ladder.sh: JOBS wants a whole number from 1 up, not '$jobs'" >&2
  exit 2
fi
command -v python3 >/dev/null || { echo "ladder.sh: python3 is not installed" >&2; exit 2; }

out=$build/ladder
rm -rf "$out"
mkdir -p "$out"

# Each cell in as many shards as there are jobs, the slowest cells first so that the last
# shards to start are short ones: the engine's side, then the engine's levels of the computer.
shards=$jobs
[ "$shards" -gt "$games" ] && shards=$games
list=$out/shards.txt
: >"$list"
for pass in engine computer-engine rest; do
  cell=0
  for human in "${humans[@]}"; do
    for computer in "${computers[@]}"; do
      case $pass in
        engine) [ "$human" = engine ] ;;
        computer-engine) [ "$human" != engine ] && [ "$computer" != original ] ;;
        rest) [ "$human" != engine ] && [ "$computer" = original ] ;;
      esac && {
        seed=$((first_seed + cell * block))
        for ((s = 0; s < shards; ++s)); do
          from=$((s * games / shards))
          to=$(((s + 1) * games / shards))
          echo "$human $computer $((seed + from)) $((to - from)) $out/$human-$computer-$s.txt"
        done >>"$list"
      }
      cell=$((cell + 1))
    done
  done
done

start=$(date +%s)
# A shard's summary line, or the reason it failed, in its file. The inner shell expands the
# shard's own fields.
# shellcheck disable=SC2016
xargs -P "$jobs" -n 5 sh -c \
  'nice -n 10 "$0" --human "$1" --computer "$2" --seed "$3" --games "$4" >"$5" 2>&1 ||
   echo "FAIL: exit $? of --human $1 --computer $2 --seed $3 --games $4" >>"$5"' \
  "$sim" <"$list"
seconds=$(($(date +%s) - start))

if grep -l FAIL "$out"/*-*-*.txt >/dev/null 2>&1; then
  grep -h -B3 FAIL "$out"/*-*-*.txt >&2
  echo "ladder.sh: a shard failed; nothing written" >&2
  exit 1
fi

cells=$out/cells.txt
: >"$cells"
unfinished=0
for human in "${humans[@]}"; do
  for computer in "${computers[@]}"; do
    read -r wins finished played < <(cat "$out/$human-$computer"-*.txt | awk '
      { for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] += kv[2] } }
      END { print v["human_wins"] + 0, v["finished"] + 0, v["games"] + 0 }')
    echo "$human $computer $wins $finished" >>"$cells"
    unfinished=$((unfinished + played - finished))
  done
done

machine="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores"
machine="$machine, $jobs jobs at nice 10, load $(cut -d' ' -f1-3 /proc/loadavg) at the end"
seeds="cell k of the twelve (by human, then computer, in the order above) plays seeds"
seeds="$seeds $first_seed + $block k up, seeds the trainer never plays"
seeds="$seeds (it draws from a generator of its own)"
[ "$unfinished" -gt 0 ] && seeds="$seeds; $unfinished games stopped at the round limit, left out"
seeds="$seeds."
write=()
[ "$results" != - ] && write=(--write "$results")
python3 "$here/ladder.py" "$cells" --command "GAMES=$games bench/ladder.sh $build" \
  --machine "$machine" --seeds "$seeds" --seconds "$seconds" "${write[@]}"
