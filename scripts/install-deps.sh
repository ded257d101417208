#!/usr/bin/env bash
# Installs the Debian packages the build needs, when some are missing.
#   install-deps.sh play   what building and playing need
#   install-deps.sh test   that, plus what the tests use
#   install-deps.sh bench  that, plus what the benchmarks use
#   install-deps.sh web    what building the web page needs (emscripten), and python3 to serve it
set -euo pipefail

packages=(cmake make gcc g++ pkg-config libsdl2-dev libpng-dev)
if [ "${1:-play}" = web ]; then
  # An emcc already on the PATH (an emsdk, say) builds the page as well as Debian's.
  packages=(cmake make python3)
  command -v emcc >/dev/null || packages+=(emscripten)
fi
if [ "${1:-play}" = test ]; then
  packages+=(libgtest-dev googletest xvfb xdotool x11-apps imagemagick libx11-dev clang
             libclang-rt-14-dev python3)
fi
if [ "${1:-play}" = test ] || [ "${1:-play}" = bench ]; then
  # The page in a browser: Debian's chromium, and node with npm. A node from elsewhere brings its
  # own npm, and Debian's npm cannot be installed beside it: so only where no node is.
  packages+=(chromium)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
if [ "${1:-play}" = bench ]; then
  packages+=(libbenchmark-dev valgrind xvfb xdotool libx11-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt=(sudo apt-get)
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root (apt-get install ${missing[*]}) and run make again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
