#!/usr/bin/env bash
# Soak: plays GAMES headless games with the monkey player and GAMES with the sensible player,
# spread over JOBS processes each, and prints what became of them. Fails when a game broke a
# board invariant, ended without a verdict before the round limit or crashed (any sanitizer
# report). Every game ends at the round limit at the latest, so the soak's length is bounded
# by counts, not by the clock; DEADLINE (seconds for each player's workers, none by default) is
# only a safety net for a game that hangs, which it names.
#   soak.sh SOAK_PROGRAM [GAMES] [JOBS] [FIRST_SEED] [DEADLINE]
# Full size, in the sanitizer build:
#   tests/harden/soak.sh build/test/tests/harden/zemmat_soak 10000 8
set -u
soak=$1 games=${2:-10000} jobs=${3:-$(nproc)} first_seed=${4:-1} deadline=${5:-0}
max_rounds=1000
source "$(dirname "$0")/../support/script.sh"
temp_dir out
status=0
start=$(date +%s%N)
for human in monkey auto; do
  mode_start=$(date +%s%N)
  per_job=$(((games + jobs - 1) / jobs))
  pids=()
  for ((j = 0; j < jobs; j++)); do
    n=$((games - j * per_job))
    ((n > per_job)) && n=$per_job
    ((n <= 0)) && break
    # timeout's SIGTERM makes the worker name the game it is in; 0 is no deadline.
    timeout "$deadline" "$soak" --human "$human" --games "$n" \
      --seed $((first_seed + j * per_job)) --max-rounds "$max_rounds" \
      >"$out/$human.$j.out" 2>"$out/$human.$j.err" &
    pids+=($!)
  done
  crashed=0
  for j in "${!pids[@]}"; do
    wait "${pids[$j]}"
    code=$?
    if [ "$code" = 124 ]; then
      crashed=$((crashed + 1))
      echo "FAIL: $human worker $j still played after $deadline s, far more than its games" \
        "take (hung?): $(tail -n 1 "$out/$human.$j.err")"
    elif [ "$code" != 0 ] && [ "$code" != 1 ]; then
      crashed=$((crashed + 1))
      echo "FAIL: $human worker $j ended with $code:"
      tail -n 30 "$out/$human.$j.err"
    elif [ "$code" = 1 ]; then
      grep zemmat_soak "$out/$human.$j.err" | head -n 20
    fi
  done
  # Sum the workers' lines: games finished unfinished failures slowest_game_ms.
  sums=$(cat "$out/$human".*.out | awk '{
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      g += v["games"]; f += v["finished"]; u += v["unfinished"]; x += v["failures"]
      if (v["slowest_game_ms"] > s) s = v["slowest_game_ms"]
    } END { printf "%d %d %d %d %d", g, f, u, x, s }')
  read -r g f u x s <<<"$sums"
  wall_ms=$((($(date +%s%N) - mode_start) / 1000000))
  printf '%-6s games=%d finished=%d unfinished=%d failures=%d crashed_or_hung_workers=%d slowest_game_ms=%d wall_s=%d.%03d\n' \
    "$human" "$g" "$f" "$u" "$x" "$crashed" "$s" $((wall_ms / 1000)) $((wall_ms % 1000))
  if [ "$g" != "$games" ] || [ "$x" != 0 ] || [ "$crashed" != 0 ] || [ $((f + u)) != "$games" ]; then
    status=1
  fi
done
total_ms=$((($(date +%s%N) - start) / 1000000))
printf 'total wall_s=%d.%03d\n' $((total_ms / 1000)) $((total_ms % 1000))
[ "$status" = 0 ] && echo "soak passed" || echo "FAIL: soak"
exit "$status"
