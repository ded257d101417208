#!/usr/bin/env bash
# Not a test: the real game in a window under a virtual X server.
#   measure_window.sh GAME FIRST_FRAME BARE_WINDOW WINDOW_CHECK
# - time from start to the first picture, over several starts of the game and, in turn with
#   them, of a bare SDL2 program that opens a window of the same size and fills it (the
#   yardstick: FIRST_FRAME watches both from outside, see first_frame.c);
# - CPU time and context switches (each a wake-up or a preemption) over 10 s of the title's
#   scattered words (from 2 s after the first frame, when the circles and their sound are
#   over), and over 10 s of the board waiting for the human's key, all threads counted:
#   once with SDL's dummy sound driver, once with the default one (what a user gets; on a
#   machine without a sound card it fails to open, which must cost nothing either);
# - peak resident memory, and whether an OpenGL library was loaded;
# - resident memory after the window was made 8000 x 8000 and then 800 x 600 again;
# - the same CPU figures for the game's other kinds of wait on their own, through the window
#   tests' check program (WINDOW_CHECK): a long delay, and the tight loop of drawing and key
#   tests that the title runs, with each sound driver.
# - peak resident memory of the game and of the bare window, started in turn with the default
#   sound driver, and their ratio (the goal: at most 1.5).
set -u
game=$1 first_frame=$2 bare=$3 check=$4
source "$(dirname "$0")/../tests/sdl/xvfb.sh"

# Starts PROGRAM through FIRST_FRAME with SDL's sound driver `audio` (empty: the default, what
# a user gets; dummy: the same figures without any machine's sound set-up in them);
# sets pid and appends "first-frame-ms cpu-ms" to `times`.
audio=
start() {
  local out
  out=$(env -u SDL_AUDIODRIVER ${audio:+SDL_AUDIODRIVER=$audio} "$first_frame" "$@") ||
    { echo "FAIL: $out"; exit 1; }
  pid=$(awk '/^pid/ {print $2}' <<<"$out")
  times+=("$(awk '/^first_frame_ms/ {f=$2} /^cpu_ms/ {c=$2} END {print f " " c}' <<<"$out")")
}
stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null
  sleep 0.3
}
# The median of the first and second columns of its input lines, and the fastest.
medians() {
  sort -n -k1 | awk '{f[NR] = $1; c[NR] = $2} END {m = int((NR + 1) / 2); print f[m], c[m], f[1]}'
}

# The machine is shared and its load swings: starting the two in turn lets both see the same.
starts=15
game_times=() bare_times=()
for _ in $(seq "$starts"); do
  times=()
  start "$game"
  stop
  start --title Bare "$bare"
  stop
  game_times+=("${times[0]}")
  bare_times+=("${times[1]}")
done
read -r gf gc gmin <<<"$(printf '%s\n' "${game_times[@]}" | medians)"
read -r bf bc bmin <<<"$(printf '%s\n' "${bare_times[@]}" | medians)"
echo "first frame, median of $starts starts each, in turn (fastest):"
echo "  the game:               $gf ms ($gmin ms), $gc ms of CPU by then"
echo "  a bare SDL2 window:     $bf ms ($bmin ms), $bc ms of CPU by then"
awk -v g="$gf" -v b="$bf" 'BEGIN {printf "  the game / the bare window: %.2f\n", g / b}'

cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# Context switches of all threads so far: "voluntary involuntary". A voluntary one is the
# program going to sleep (each is a wake-up later); an involuntary one a preemption, which
# depends on what else the machine runs.
switches() {
  cat /proc/"$pid"/task/*/status |
    awk '/^voluntary_ctxt_switches/ {v += $2} /^nonvoluntary_ctxt_switches/ {n += $2}
         END {print v " " n}'
}
ticks=$(getconf CLK_TCK)
# Over 10 s: CPU in per cent of one core, context switches per second, threads at the end.
measure() {
  local what=$1 cpu0 sw0 cpu1 sw1 threads
  cpu0=$(cpu) sw0=$(switches)
  sleep 10
  cpu1=$(cpu) sw1=$(switches)
  threads=$(ls "/proc/$pid/task" | wc -l)
  awk -v w="$what" -v c=$((cpu1 - cpu0)) -v t="$ticks" -v s0="$sw0" -v s1="$sw1" \
    -v n="$threads" 'BEGIN {
      split(s0, a, " "); split(s1, b, " ")
      v = b[1] - a[1]; p = b[2] - a[2]
      printf "  %s: %.1f%% of one core, %.1f context switches/s (%.1f wake-ups, %.1f" \
             " preemptions), %d thread(s)\n", w, 100 * c / (10 * t), (v + p) / 10, v / 10,
             p / 10, n}'
}

# The title, then the computer's first turn with its beeps and pauses and the sound device's
# idle close, then the board waiting for a key.
for driver in dummy default; do
  echo "sound driver: $driver"
  audio=${driver#default}
  start "$game"
  sleep 2
  measure "title animation"
  id=$(xdotool search --name '^Zemmat$' | head -n 1)
  xdotool key --window "$id" space
  sleep 5
  measure "waiting for a key"
  [ "$driver" = default ] && break
  stop
done

hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
echo "resident memory: peak $((hwm / 1024)) MB ($hwm kB), now $((rss / 1024)) MB"
gl=$(grep -oE '[^/ ]*lib(GL|GLX|EGL|GLdispatch)[^/ ]*\.so[^ ]*' "/proc/$pid/maps" | sort -u |
  tr '\n' ' ')
echo "OpenGL libraries loaded: ${gl:-none}"

# A very large window and back: what the small one keeps of the large one's memory. The game
# waits for a key meanwhile, so it has settled once it stops using CPU.
resize() {
  xdotool windowsize "$id" "$1" "$2"
  local before=-1 now
  for _ in $(seq 60); do
    sleep 0.5
    now=$(cpu)
    [ "$now" = "$before" ] && break
    before=$now
  done
  awk '/^VmRSS/ {printf "%d", $2 / 1024}' "/proc/$pid/status"
}
big=$(resize 8000 8000)
small=$(resize 800 600)
echo "resident memory with the window at 8000x8000: $big MB; back at 800x600: $small MB"
stop

temp_dir check_out
check_ready() { grep -qs '^ready$' "$check_out/stdout"; }
echo "the check program's waits on their own:"
for mode in delay poll; do
  # The default driver is what a user gets, with nothing forced; the dummy one gives the same
  # figures without any machine's sound set-up in them, as the game's figures above.
  for driver in dummy default; do
    audio=${driver#default}
    env -u SDL_AUDIODRIVER ${audio:+SDL_AUDIODRIVER=$audio} "$check" "$mode" \
      >"$check_out/stdout" 2>/dev/null &
    pid=$!
    wait_until -p "$pid" "the check program to draw" check_ready || exit 1
    sleep 3 # past start-up and the sound device's idle close
    measure "$mode, sound driver $driver"
    kill "$pid"
    wait "$pid" 2>/dev/null
  done
done

# Peak resident memory (VmHWM, all the process's pages ever resident at once), the game's
# against the bare window's: the same window size, video and then sound brought up the same
# way, the default sound driver for both, read from /proc the same way. The game plays its
# title and the computer's first turn, with its tones, and waits for a key; the bare window
# has drawn and opened its sound device by then.
peak() { awk '/^VmHWM/ {print $2}' "/proc/$pid/status"; }
rounds=5
game_peaks=() bare_peaks=()
audio=
for _ in $(seq "$rounds"); do
  times=()
  start "$game"
  sleep 2
  xdotool key --window "$(xdotool search --name '^Zemmat$' | head -n 1)" space
  sleep 5
  game_peaks+=("$(peak)")
  stop
  start --title Bare "$bare"
  sleep 3
  bare_peaks+=("$(peak)")
  stop
done
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
gp=$(printf '%s\n' "${game_peaks[@]}" | median)
bp=$(printf '%s\n' "${bare_peaks[@]}" | median)
echo "peak resident memory, median of $rounds starts each, in turn (default sound driver):"
echo "  the game:               $((gp / 1024)) MB ($gp kB; all: ${game_peaks[*]})"
echo "  a bare SDL2 window:     $((bp / 1024)) MB ($bp kB; all: ${bare_peaks[*]})"
awk -v g="$gp" -v b="$bp" 'BEGIN {
  printf "  the game / the bare window: %.2f (goal: at most 1.5, %s)\n", g / b,
         g / b <= 1.5 ? "met" : "not met" }'
exit 0
