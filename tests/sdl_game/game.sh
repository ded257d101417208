# Sourced by the game tests: the real game under a private virtual X server, its sound recorded
# by SDL's disk audio driver into $out/audio.raw. The caller sets zemmat and out.
source "$(dirname "${BASH_SOURCE[0]}")/../sdl/xvfb.sh"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Starts the game with the arguments given and waits for its window; sets pid and id.
start_game() {
  rm -f "$out/audio.raw"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/audio.raw" "$zemmat" "$@" \
    >"$out/stdout" 2>"$out/stderr" &
  pid=$!
  id=
  for _ in $(seq 150); do
    id=$(xdotool search --name '^Zemmat$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$id" ]; then
    echo "FAIL: the game never showed its window"
    cat "$out/stderr"
    exit 1
  fi
  xdotool windowfocus --sync "$id"
}

keys() {
  xdotool key --window "$id" --delay 150 "$@"
  sleep 0.5
}

# Saves the window's picture as $out/$1.png.
shot() {
  xwd -silent -id "$id" -out "$out/$1.xwd"
  convert "xwd:$out/$1.xwd" "$out/$1.png"
}

# The share of picture $1 in colour $2, in percent.
colour_share() {
  convert "$out/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(mean*100)]' info:
}

# Waits up to 10 s for the game to end, which must be with exit code 0.
wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "the game still ran 10 s after Esc"
  fi
  wait "$pid"
  local code=$?
  [ "$code" = 0 ] || fail "the game ended with $code: $(cat "$out/stderr")"
}
