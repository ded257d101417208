#!/usr/bin/env bash
# Runs every benchmark of a Release build made from bench/ (make bench does both).
#   run.sh BUILD_DIR
# Figures in wall time vary with the machine's load: the runner's throughput is the best of a
# few runs, and the profile counts instructions, which load does not change.
set -u
build=$1
sim=$build/zemmat/zemmat-sim
here=$(dirname "$0")

echo "== machine"
echo "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"

# BASE_SIM=path/to/an/older/zemmat-sim puts an older build's runner beside this one: both run
# in turn on the same games, and both are profiled.
base=${BASE_SIM:-}

echo
echo "== zemmat-sim: 1000 seeded games, auto player, every picture drawn (best of 3)"
best=
for _ in 1 2 3; do
  line=$("$sim" --games 1000 --seed 1 --human auto)
  gps=$(sed -E 's/.*games_per_s=([0-9.]+).*/\1/' <<<"$line")
  if [ -z "$best" ] || awk -v a="$gps" -v b="$best" 'BEGIN {exit !(a > b)}'; then
    best=$gps best_line=$line
  fi
done
echo "$best_line"
awk -v g="$best" 'BEGIN {printf "%.0f games/s, %.2f ms per game\n", g, 1000 / g}'

if [ -n "$base" ]; then
  echo
  echo "== side by side: 2000 games, auto player, this build and $base in turn (5 runs each)"
  for _ in 1 2 3 4 5; do
    for who in "$sim" "$base"; do
      printf '%-6s %s\n' "$([ "$who" = "$sim" ] && echo new || echo old)" \
        "$("$who" --games 2000 --seed 1 --human auto | sed -E 's/.*(games_per_s=[0-9.]+).*/\1/')"
    done
  done
fi

echo
echo "== the strong player: zemmat-sim --human engine against the original computer,"
echo "   10000 games on seeds its training never saw, in 4 shards side by side"
for shard in 0 1 2 3; do
  "$sim" --games 2500 --seed $((5000000 + shard * 2500)) --human engine >"$build/engine_$shard.txt" &
done
wait
cat "$build"/engine_[0-3].txt | awk '
  { for (i = 1; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] += kv[2] } }
  END { p = v["human_wins"] / v["games"]; h = 1.96 * sqrt(p * (1 - p) / v["games"])
        printf "games=%d human_wins=%d: %.1f %% (95 %% interval %.1f to %.1f)\n",
               v["games"], v["human_wins"], 100 * p, 100 * (p - h), 100 * (p + h) }'
echo "   time per turn of the engine, natively:"
"$build/zemmat_engine_bench" 200 | sed 's/^/   /'
echo "   a whole game's review (zemmat-sim --review), natively:"
"$build/zemmat_review_bench" 40 | sed 's/^/   /'
if command -v emcmake >/dev/null && command -v node >/dev/null; then
  echo "   and as WebAssembly (the page's compiler, flags and link) in node:"
  if NODE_PATH=/usr/share/nodejs emcmake cmake -S "$here/engine_wasm" -B "$build/engine-wasm" \
       -DCMAKE_BUILD_TYPE=Release >"$build/engine_wasm.log" 2>&1 &&
     NODE_PATH=/usr/share/nodejs cmake --build "$build/engine-wasm" --target engine_bench \
       >>"$build/engine_wasm.log" 2>&1; then
    node "$build/engine-wasm/engine_bench.js" 200 | sed 's/^/   /'
  else
    echo "   FAIL: the WebAssembly build failed (see $build/engine_wasm.log)"
  fi
fi

echo
echo "== the ladder: every human-side player against every computer level, on all cores"
echo "   (GAMES= games a cell, 4000 unless set; the table goes into bench/RESULTS.md too)"
"$here/ladder.sh" "$build" || echo "FAIL: the ladder (exit $?)"

echo
if command -v valgrind >/dev/null; then
  echo "== where a game's time goes: instructions over 20 games (callgrind)"
  "$here/profile_split.sh" "$sim" 20
  if [ -n "$base" ]; then
    echo "-- the older build ($base):"
    "$here/profile_split.sh" "$base" 20
  fi
else
  echo "== profile skipped: valgrind is not installed"
fi

echo
echo "== raster operations on the game's workload, and whole games"
"$build/zemmat_bench" --benchmark_min_time=1 2>&1 | grep -vE 'WARNING|^\*\*\*'

echo
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  echo "== the real game in a window under Xvfb"
  "$here/measure_window.sh" "$build/zemmat/src/zemmat" "$build/zemmat_first_frame" \
    "$build/zemmat_bare_window" "$build/zemmat_window_check"
else
  echo "== window measurements skipped: Xvfb or xdotool is not installed"
fi

echo
echo "== the game's files: the native program (Release) beside the page's"
native=$build/zemmat/src/zemmat
echo "native: $(awk -v b="$(stat -c %s "$native")" 'BEGIN {printf "%.1f", b / 1024}') KB," \
  "$(awk -v b="$(gzip -9 -c "$native" | wc -c)" 'BEGIN {printf "%.1f", b / 1024}') KB gzipped" \
  "(not stripped; SDL and libpng are shared libraries beside it)"

echo
if command -v node >/dev/null && { command -v chromium || command -v chromium-browser; } >/dev/null; then
  echo "== the page in headless chromium (the window's figures above, side by side)"
  # The same build as make web; make's variables of the outer make bench are not passed on.
  if env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$here/.." --no-print-directory web \
       >"$build/web_build.log" 2>&1 && "$here/../tests/web/npm_ci.sh"; then
    # With the engine's benchmark, if it was built above, timed in a tab as well.
    engine_js=$build/engine-wasm/engine_bench.js
    node "$here/web_bench.mjs" "$here/../build/web" $([ -f "$engine_js" ] && echo "$engine_js")
    echo
    echo "== Lighthouse on the page: mobile, simulated slow 4G and 4x slower CPU, served gzipped"
    echo "   (goals: accessibility and best practices 100, performance 98 or more, no"
    echo "   main-thread task over 200 ms)"
    if (cd "$here/lighthouse" && npm ci --no-audit --no-fund --loglevel=error) \
         >"$build/lighthouse_npm.log" 2>&1; then
      node "$here/lighthouse/run.mjs" "$here/../build/web" | sed 's/^/   /'
    else
      echo "   FAIL: npm ci in bench/lighthouse failed (see $build/lighthouse_npm.log)"
    fi
  else
    echo "FAIL: make web or npm ci failed (see $build/web_build.log)"
  fi
else
  echo "== page measurements skipped: node or chromium is not installed"
fi
