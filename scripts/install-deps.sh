#!/usr/bin/env bash
# Makes sure a build has what it uses, checked by what the build itself runs (commands on the
# PATH, libraries pkg-config knows), so a machine that has them builds without any package
# manager. What is missing is installed with apt-get on Debian and Ubuntu; elsewhere the script
# names the packages for the usual package managers and stops.
#   install-deps.sh play   building and playing the game
#   install-deps.sh deb    that, plus what building the Debian packages uses
#   install-deps.sh test   that, plus what the tests use
#   install-deps.sh bench  play, plus what the benchmarks use
#   install-deps.sh web    building the web page (emscripten) and serving it (python3)
set -euo pipefail

mode=${1:-play}

# Each need: how to check it, then its package on Debian/Ubuntu, Fedora, Arch, openSUSE and
# macOS (Homebrew), "-" where that system has no such package (or needs none). Checks:
#   cmd NAME  a command on the PATH
#   pc NAME   a library that pkg-config knows
#   fn NAME   the shell function NAME below succeeds
needs=()
need() { needs+=("$*"); }

play_needs() {
  need cmd cmake cmake cmake cmake cmake cmake
  need cmd make make make make make -
  need cmd cc gcc gcc gcc gcc -
  need cmd c++ g++ gcc-c++ gcc gcc-c++ -
  # openSUSE Leap 15's gcc-c++ is GCC 7, too old for C++20; its gcc13-c++ is new enough, as
  # g++-13, which the build takes with CXX=g++-13 (Tumbleweed's gcc-c++ does).
  need fn cxx20 g++ gcc-c++ gcc gcc13-c++ -
  need cmd pkg-config pkg-config pkgconf-pkg-config pkgconf pkg-config pkgconf
  need pc sdl2 libsdl2-dev SDL2-devel sdl2 libSDL2-devel sdl2
  # The manual page is installed compressed.
  need cmd gzip gzip gzip gzip gzip -
  # Xlib and its shared-memory extension, for the window on X11; macOS has no X11 windows.
  if [ "$(uname -s)" != Darwin ]; then
    need pc x11 libx11-dev libX11-devel libx11 libX11-devel -
    need pc xext libxext-dev libXext-devel libxext libXext-devel -
  fi
}

# dpkg-buildpackage with debian/rules: debhelper, and what the package's tests build with.
deb_needs() {
  need cmd dpkg-deb dpkg dpkg dpkg dpkg -
  need cmd dpkg-buildpackage dpkg-dev dpkg-dev dpkg dpkg -
  need cmd dh debhelper debhelper - - -
  need cmd file file file file file -
  need pc libpng libpng-dev libpng-devel libpng libpng16-devel libpng
  need pc gtest libgtest-dev gtest-devel gtest gtest googletest
}

test_needs() {
  need pc libpng libpng-dev libpng-devel libpng libpng16-devel libpng
  need pc gtest libgtest-dev gtest-devel gtest gtest googletest
  need pc x11 libx11-dev libX11-devel libx11 libX11-devel -
  need cmd Xvfb xvfb xorg-x11-server-Xvfb xorg-server-xvfb xorg-x11-server-Xvfb -
  need cmd xdotool xdotool xdotool xdotool xdotool -
  need cmd xwd x11-apps xwd xorg-xwd xwd -
  # The window tests call convert, identify and compare; a convert that is not ImageMagick's
  # (another program of that name) does not count.
  need fn imagemagick imagemagick ImageMagick imagemagick ImageMagick imagemagick
  need cmd python3 python3 python3 python python3 python
  need cmd clang++ clang clang clang clang llvm
  # CI checks the layout of the sources with it.
  need cmd clang-format clang-format clang-tools-extra clang clang-tools clang-format
  # libclang-rt-dev follows Debian's default clang, whatever its version.
  need fn libfuzzer libclang-rt-dev compiler-rt compiler-rt compiler-rt llvm
  need cmd desktop-file-validate desktop-file-utils desktop-file-utils desktop-file-utils \
    desktop-file-utils desktop-file-utils
  need cmd appstreamcli appstream appstream appstream AppStream -
  need cmd man man-db man-db man-db man -
  # The Debian package's checks and the menu entry started as a desktop starts it.
  need cmd lintian lintian - - - -
  need cmd git git git git git git
  # What dist/ holds for other systems, checked by their tools.
  need cmd rpmlint rpmlint rpmlint - rpmlint -
  need cmd flatpak-builder flatpak-builder flatpak-builder flatpak-builder flatpak-builder -
  need cmd gio libglib2.0-bin glib2 glib2 glib2-tools glib
  need cmd xprop x11-utils xprop xorg-xprop xprop -
}

web_needs() {
  need cmd cmake cmake cmake cmake cmake cmake
  need cmd make make make make make -
  need cmd emcc emscripten emscripten emscripten emscripten emscripten
  need cmd python3 python3 python3 python python3 python
}

# The page in a real browser: Chromium driven from node, whose npm fetches the driver.
browser_needs() {
  # Fedora's chromium package installs the command chromium-browser.
  need fn chromium_command chromium chromium chromium chromium -
  need cmd node nodejs nodejs nodejs nodejs node
  need cmd npm npm npm npm npm -
}

bench_needs() {
  need pc libpng libpng-dev libpng-devel libpng libpng16-devel libpng
  need pc benchmark libbenchmark-dev google-benchmark-devel benchmark benchmark-devel \
    google-benchmark
  need pc x11 libx11-dev libX11-devel libx11 libX11-devel -
  need cmd valgrind valgrind valgrind valgrind valgrind -
  need cmd Xvfb xvfb xorg-x11-server-Xvfb xorg-server-xvfb xorg-x11-server-Xvfb -
  need cmd xdotool xdotool xdotool xdotool xdotool -
  # The ladder's table and ratings (bench/ladder.py).
  need cmd python3 python3 python3 python python3 python
}

case "$mode" in
  play) play_needs ;;
  deb) play_needs && deb_needs ;;
  test) play_needs && deb_needs && test_needs && web_needs && browser_needs ;;
  bench) play_needs && bench_needs && web_needs && browser_needs ;;
  web) web_needs ;;
  *)
    echo "usage: $0 play|deb|test|bench|web" >&2
    exit 2
    ;;
esac

# True when clang can link a fuzz target (libFuzzer's runtime is a package of its own).
libfuzzer() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local dir ok=0
  dir=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' \
    >"$dir/target.cpp"
  clang++ -fsanitize=fuzzer "$dir/target.cpp" -o "$dir/target" >/dev/null 2>&1 || ok=1
  rm -rf "$dir"
  return "$ok"
}

# True when the C++ compiler the build will use compiles C++20.
cxx20() {
  local cxx=${CXX:-c++} dir ok=0
  command -v "$cxx" >/dev/null 2>&1 || return 1
  dir=$(mktemp -d)
  printf '#include <span>\ntemplate <class T> concept Any = true;\nint main() {}\n' >"$dir/c.cpp"
  "$cxx" -std=c++20 "$dir/c.cpp" -o "$dir/c" >/dev/null 2>&1 || ok=1
  rm -rf "$dir"
  return "$ok"
}

# True when Chromium is there by either of its command names.
chromium_command() {
  command -v chromium >/dev/null 2>&1 || command -v chromium-browser >/dev/null 2>&1
}

# True when convert, identify and compare are ImageMagick's.
imagemagick() {
  local tool
  for tool in convert identify compare; do
    command -v "$tool" >/dev/null 2>&1 || return 1
    "$tool" -version 2>/dev/null | grep -q ImageMagick || return 1
  done
}

present() {
  case "$1" in
    cmd) command -v "$2" >/dev/null 2>&1 ;;
    pc) command -v pkg-config >/dev/null 2>&1 && pkg-config --exists "$2" ;;
    fn) "$2" ;;
  esac
}

missing=()  # the needs not met, as their table rows, each check once
checked=" "
for row in "${needs[@]}"; do
  read -r -a f <<<"$row"
  [[ "$checked" == *" ${f[0]}:${f[1]} "* ]] && continue
  checked+="${f[0]}:${f[1]} "
  present "${f[0]}" "${f[1]}" || missing+=("${f[*]}")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Column `col` (2 Debian .. 6 Homebrew) of the missing rows, without "-" and repeats.
packages() {
  local col=$1 row
  local -a f out=()
  for row in "${missing[@]}"; do
    read -r -a f <<<"$row"
    local p=${f[$col]}
    [ "$p" = - ] && continue
    [[ " ${out[*]} " == *" $p "* ]] || out+=("$p")
  done
  echo "${out[*]}"
}

what=()
for row in "${missing[@]}"; do
  read -r -a f <<<"$row"
  case "${f[0]}" in
    cmd) what+=("the command ${f[1]}") ;;
    pc) what+=("the library ${f[1]} (pkg-config)") ;;
    fn) case "${f[1]}" in
        libfuzzer) what+=("libFuzzer for clang") ;;
        imagemagick) what+=("ImageMagick (convert, identify, compare)") ;;
        cxx20) what+=("a C++20 compiler (${CXX:-c++} -std=c++20)") ;;
        chromium_command) what+=("the command chromium (or chromium-browser)") ;;
        *) what+=("${f[1]}") ;;
      esac ;;
  esac
done
list=$(printf '%s, ' "${what[@]}")
echo "Missing for 'make $mode': ${list%, }"

debian_like() {
  [ -r /etc/os-release ] || return 1
  grep -Eq '^(ID|ID_LIKE)=.*\b(debian|ubuntu)\b' /etc/os-release &&
    command -v apt-get >/dev/null 2>&1
}

if ! debian_like; then
  cat >&2 <<EOF
This is not Debian or Ubuntu with apt-get, so nothing was installed. Install the missing
packages with your system's package manager, then run make again:
  Fedora:    sudo dnf install $(packages 3)
  Arch:      sudo pacman -S --needed $(packages 4)
  openSUSE:  sudo zypper install $(packages 5)
  macOS:     brew install $(packages 6)   (compilers and make: xcode-select --install;
             Homebrew's llvm stays off the PATH: export PATH="\$(brew --prefix llvm)/bin:\$PATH")
  Debian:    sudo apt-get install $(packages 2)
EOF
  exit 1
fi

debs=$(packages 2)
echo "Installing: $debs"
if [ "$(id -u)" -eq 0 ]; then
  apt=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt=(sudo apt-get)
else
  echo "Install them as root (apt-get install $debs) and run make again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt[@]}" update -qq
# shellcheck disable=SC2086 # one word per package
"${apt[@]}" install -y -qq --no-install-recommends $debs
