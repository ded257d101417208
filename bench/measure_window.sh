#!/usr/bin/env bash
# Not a test: the real game in a window under a virtual X server.
#   measure_window.sh GAME FIRST_FRAME
# - time from start to the window and to its first picture, over a few starts (FIRST_FRAME
#   watches from outside: see first_frame.c);
# - CPU time and context switches (each a wake-up or a preemption) over 10 s of the title's
#   scattered words (from 2 s after the first frame, when the circles and their sound are
#   over), and over 10 s of the board waiting for the human's key, all threads counted;
# - peak resident memory, and whether an OpenGL library was loaded;
# - resident memory after the window was made 8000 x 8000 and then 800 x 600 again.
set -u
game=$1 first_frame=$2
source "$(dirname "$0")/../tests/sdl/xvfb.sh"
# No sound device here; the dummy driver still runs SDL's audio thread while a tone plays.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

starts=5
times=()
pid=
for i in $(seq "$starts"); do
  out=$("$first_frame" "$game") || { echo "FAIL: $out"; exit 1; }
  pid=$(awk '/^pid/ {print $2}' <<<"$out")
  times+=("$(awk '/^window_ms/ {w=$2} /^first_frame_ms/ {f=$2} /^cpu_ms/ {c=$2}
                END {print w " " f " " c}' <<<"$out")")
  if [ "$i" -lt "$starts" ]; then
    kill "$pid"
    wait "$pid" 2>/dev/null
    sleep 0.3
  fi
done
printf '%s\n' "${times[@]}" | sort -n -k2 | awk -v n="$starts" '
  {w[NR] = $1; f[NR] = $2; c[NR] = $3}
  END {m = int((n + 1) / 2)
       printf "first frame: %s ms median of %d starts (min %s, max %s); window mapped at %s ms;" \
              " the game had used %s ms of CPU by then\n", f[m], n, f[1], f[n], w[m], c[m]}'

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
      printf "%s: %.1f%% of one core, %.1f context switches/s (%.1f wake-ups, %.1f preemptions),"\
             " %d thread(s)\n", w, 100 * c / (10 * t), (v + p) / 10, v / 10, p / 10, n}'
}

sleep 2
measure "title animation"
id=$(xdotool search --name '^Zemmat$' | head -n 1)
xdotool key --window "$id" space
# The computer's first turn with its beeps and pauses, then the sound device's idle close.
sleep 5
measure "waiting for a key"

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
kill "$pid"
wait "$pid" 2>/dev/null
exit 0
