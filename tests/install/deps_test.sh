#!/usr/bin/env bash
# The set-up script on a machine without Debian's package tools: a PATH holding every command
# of this one except dpkg-query, apt-get and apt. With the libraries present it succeeds
# without a package manager; with one missing (a pkg-config that does not know SDL2) it names
# the packages for the other systems and fails; where apt-get is there, it asks apt-get for
# the Debian package.
#   deps_test.sh INSTALL_DEPS_SH
set -u
script=$1
source "$(dirname "$0")/../support/script.sh"
temp_dir tmp

mkdir "$tmp/bin"
IFS=: read -r -a dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
  # The first of a name on the PATH wins, as it would: ln keeps what is there already.
  [ -d "$dir" ] && ln -s "$dir"/* "$tmp/bin/" 2>/dev/null
done
rm -f "$tmp/bin/dpkg-query" "$tmp/bin/apt-get" "$tmp/bin/apt"
real_pkg_config=$(command -v pkg-config)

run() { PATH="$tmp/bin" "$script" "$@" >"$tmp/out" 2>&1; }

# Everything there: nothing to install, nothing to ask.
run play || fail "play with everything present: $(cat "$tmp/out")"
run test || fail "test with everything present: $(cat "$tmp/out")"

# Chromium by Fedora's name for it.
if [ -e "$tmp/bin/chromium" ]; then
  mv "$tmp/bin/chromium" "$tmp/bin/chromium-browser"
  run test || fail "test with chromium-browser only: $(cat "$tmp/out")"
  mv "$tmp/bin/chromium-browser" "$tmp/bin/chromium"
fi

# A pkg-config that does not know the libraries named.
without() {
  rm -f "$tmp/bin/pkg-config"
  cat >"$tmp/bin/pkg-config" <<FAKE
#!/bin/sh
[ "\$1" = --exists ] && case " $* " in *" \$2 "*) exit 1 ;; esac
exec "$real_pkg_config" "\$@"
FAKE
  chmod +x "$tmp/bin/pkg-config"
}

# Playing needs neither libpng nor GoogleTest; the tests do.
without libpng gtest
run play || fail "play asked for a test library: $(cat "$tmp/out")"
run test && fail "test succeeded without libpng and GoogleTest"

# SDL2 missing.
without sdl2
if run play; then
  fail "play succeeded with SDL2 missing"
else
  for want in 'sdl2' 'dnf install SDL2-devel' 'pacman -S --needed sdl2' \
    'zypper install libSDL2-devel' 'brew install sdl2'; do
    grep -qF -- "$want" "$tmp/out" || fail "no '$want' in: $(cat "$tmp/out")"
  done
fi

# SDL2 missing on Debian: apt-get is asked for libsdl2-dev and nothing else. Fakes stand in
# for apt-get (and sudo, for a run as a user), so nothing is installed for real.
cat >"$tmp/bin/apt-get" <<FAKE
#!/bin/sh
echo "\$*" >>"$tmp/apt-get.log"
FAKE
printf '#!/bin/sh\nexec "$@"\n' >"$tmp/sudo.fake"
rm -f "$tmp/bin/sudo"
mv "$tmp/sudo.fake" "$tmp/bin/sudo"
chmod +x "$tmp/bin/apt-get" "$tmp/bin/sudo"
if grep -Eq '^(ID|ID_LIKE)=.*\b(debian|ubuntu)\b' /etc/os-release 2>/dev/null; then
  run play || fail "play with apt-get: $(cat "$tmp/out")"
  grep -q 'install .*libsdl2-dev$' "$tmp/apt-get.log" ||
    fail "apt-get was asked: $(cat "$tmp/apt-get.log" 2>/dev/null)"
fi

# A convert that is not ImageMagick's and no identify or compare: ImageMagick counts as
# missing, and each missing need is named once, though several modes ask for cmake and python3.
rm -f "$tmp/bin/convert" "$tmp/bin/identify" "$tmp/bin/compare" "$tmp/bin/cmake" \
  "$tmp/bin/python3" "$tmp/apt-get.log"
printf '#!/bin/sh\necho "converts something else"\n' >"$tmp/bin/convert"
chmod +x "$tmp/bin/convert"
if grep -Eq '^(ID|ID_LIKE)=.*\b(debian|ubuntu)\b' /etc/os-release 2>/dev/null; then
  run test || fail "test with apt-get: $(cat "$tmp/out")"
  grep -q 'install .*imagemagick' "$tmp/apt-get.log" ||
    fail "ImageMagick not asked for: $(cat "$tmp/apt-get.log" 2>/dev/null)"
  missing=$(grep '^Missing' "$tmp/out")
  for need in 'the command cmake' 'the command python3' 'ImageMagick'; do
    [ "$(grep -o "$need" <<<"$missing" | wc -l)" = 1 ] || fail "'$need' not named once: $missing"
  done
  installing=$(grep '^Installing' "$tmp/out" | tr ' ' '\n' | sed 1d | sort)
  [ "$installing" = "$(sort -u <<<"$installing")" ] || fail "a package named twice: $installing"
fi

[ "$failures" = 0 ] && echo "the set-up script checks by use and names other systems' packages"
exit "$failures"
