#!/bin/sh
# Shows the comparison a failed golden-picture test left behind: expected, actual and diff
# stacked in one PNG. Usage: tools/golden-diff.sh [name]   (no name: list what failed)
# The build directory is build/test unless ZEMMAT_BUILD_DIR says otherwise.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="${ZEMMAT_BUILD_DIR:-$root/build/test}/golden-out"
if [ $# -eq 0 ]; then
  set -- "$out"/*.compare.png
  if [ ! -e "$1" ]; then  # the pattern matched nothing and stayed as it was
    echo "no failed golden comparisons in $out"
    exit 0
  fi
  for picture; do
    name=${picture##*/}
    echo "${name%.compare.png}"
  done
  exit 0
fi
picture="$out/$1.compare.png"
[ -f "$picture" ] || picture="$out/$1.actual.png"
if [ ! -f "$picture" ]; then
  echo "nothing for '$1' in $out (did its test fail?)" >&2
  exit 1
fi
echo "top: expected, middle: actual, bottom: differing pixels in light red"
echo "$picture"
for viewer in xdg-open display eog feh; do
  if command -v "$viewer" >/dev/null 2>&1 && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$viewer" "$picture"
  fi
done
