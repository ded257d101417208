#!/usr/bin/env bash
# Fuzzes the game for SECONDS with the target built in BUILD_DIR, starting from the committed
# seeds; new inputs gather in BUILD_DIR/corpus, a failing input lands in BUILD_DIR/artifacts.
# FUZZ_TARGET=kept fuzzes the kept game's loader instead, from its own seeds and corpus.
#   fuzz/run.sh BUILD_DIR SECONDS [more libFuzzer options]
# `make fuzz` builds build/fuzz and runs this for an hour (FUZZ_SECONDS=... to change it).
# To replay a failing input: BUILD_DIR/zemmat_fuzz BUILD_DIR/artifacts/crash-...
set -u
build=$1 seconds=$2
shift 2
case ${FUZZ_TARGET:-game} in
  game) target=zemmat_fuzz corpus=corpus log=last-run.log ;;
  kept) target=zemmat_fuzz_kept corpus=corpus-kept log=last-run-kept.log ;;
  *) echo "FUZZ_TARGET is game or kept, not '$FUZZ_TARGET'" >&2 && exit 2 ;;
esac
seeds=$(cd "$(dirname "$0")" && pwd)/$corpus
mkdir -p "$build/$corpus" "$build/artifacts"
"$build/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$@" "$build/$corpus" "$seeds" \
  >"$build/$log" 2>&1
code=$?
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' \
  "$build/$log"
if [ "$code" != 0 ]; then
  tail -n 60 "$build/$log"
  echo "FAIL: the fuzz target found a fault (exit $code); the input is in $build/artifacts"
  exit 1
fi
echo "fuzzing for $seconds s found nothing"
