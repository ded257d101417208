#!/usr/bin/env bash
# A home install started from its menu entry, as a fresh desktop session starts it: the
# install's bin folder is on no PATH, and `gio launch` runs the entry under a virtual X server.
# The window that opens has the class the entry names in StartupWMClass (the entry's own name,
# which docks match it by) and the game's icon, pixel for pixel.
#   launch_test.sh BUILD_DIR SOURCE_DIR CLOSE_WINDOW
set -u
build=$1 src=$2 close_window=$3
source "$src/tests/sdl/xvfb.sh"
require gio libglib2.0-bin xprop x11-utils python3 python3 desktop-file-validate \
  desktop-file-utils
temp_dir tmp
# The sound device plays no part in which window opens or how it is named; the user's own
# driver, with nothing forced, runs in sdl.window's idle case and sdl.start_up_failure.
export SDL_AUDIODRIVER=dummy
app=io.github.zemmat.zemmat

# A path with the characters an Exec line must quote and escape.
prefix="$tmp/it's a \"home\" \$dir/.local"
if ! "$src/scripts/install.sh" "$build" "$prefix" "$tmp/installed.txt" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  echo "FAIL: the home install failed"
  exit 1
fi
desktop=$prefix/share/applications/$app.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"

# The PATH of a session that knows nothing of the home install. The game inherits gio's
# output, so that goes to a file, which no one waits to see closed.
if ! PATH=/usr/bin:/bin gio launch "$desktop" >"$tmp/gio.log" 2>&1; then
  echo "FAIL: gio launch refused the entry: $(cat "$tmp/gio.log")"
  exit 1
fi
id=$(timeout 60 xdotool search --sync --class "^$app\$" 2>/dev/null | head -n 1)
if [ -z "$id" ]; then
  echo "FAIL: no window of class $app appeared; windows: $(xdotool search --name . 2>&1)"
  exit 1
fi
pid=$(xprop -id "$id" _NET_WM_PID | awk '{print $3}')

class=$(xprop -id "$id" WM_CLASS)
wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ "$wanted" = "$app" ] || fail "StartupWMClass=$wanted is not the entry's name $app"
[ "$class" = "WM_CLASS(STRING) = \"$app\", \"$app\"" ] || fail "the window's $class"

# _NET_WM_ICON as numbers: width, height, then one ARGB value a pixel, top row first, as the
# committed picture holds them (bottom row first, each pixel little-endian BGRA).
icon=$(xprop -id "$id" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | sed 's/^_NET_WM_ICON=//; s/, */ /g')
picture=$(python3 - "$src/dist/icons/zemmat-64.bmp" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
rows = [struct.unpack_from("<%dI" % width, data, offset + 4 * width * y) for y in range(height)]
print(width, height, *[v for row in reversed(rows) for v in row])
PY
)
[ -n "$icon" ] && [ "$icon" = "$picture" ] ||
  fail "the window's icon is not the game's: it starts $(cut -c1-60 <<<"$icon")"

"$close_window" Zemmat >/dev/null 2>&1
# Not a child of this script (gio started it): waited for by its pid alone.
if ! wait_gone "$pid"; then
  kill "$pid"
  fail "the game did not end when its window was closed"
fi

[ "$failures" = 0 ] && echo "the home install's entry starts the game; class and icon match"
exit "$failures"
