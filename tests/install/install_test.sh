#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR, as a packager or `make install DESTDIR=...` runs
# it: every file in its place and nothing else, the desktop entry, the AppStream metainfo and
# the manual page pass their validators, the installed program runs, and the uninstall script
# leaves no file behind.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1 src=$2 version=$3
source "$(dirname "$0")/../support/script.sh"
require desktop-file-validate desktop-file-utils appstreamcli appstream man man-db
temp_dir dest

prefix=/usr/local
root=$dest$prefix
if ! DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >"$dest/install.log" 2>&1; then
  cat "$dest/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi

expected=$(cat "$(dirname "$0")/installed_files.txt")
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual"))"
[ "$(find "$dest" -mindepth 1 -maxdepth 1 ! -name install.log)" = "$dest/usr" ] ||
  fail "something was installed outside the prefix"

[ -x "$root/bin/zemmat" ] || fail "the program is not executable"
[ "$("$root/bin/zemmat" --version)" = "zemmat $version" ] || fail "the installed program's --version"

for size in 16 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/zemmat.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file "$icon")"
done

app=io.github.zemmat.Zemmat
desktop=$root/share/applications/$app.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] ||
  fail "desktop-file-validate: $out"
for line in 'Name=Zemmat' 'Name\[ru\]=Земмат' 'Comment=.+' 'Comment\[ru\]=.+' 'Exec=zemmat' \
  'Icon=zemmat' 'Terminal=false' 'Categories=Game;BoardGame;'; do
  grep -Eqx "$line" "$desktop" || fail "the desktop entry has no line $line"
done

metainfo=$root/share/metainfo/$app.metainfo.xml
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
# The tree as a software centre reads it: the metainfo's desktop entry must be there too.
out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $out"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

page=$root/share/man/man6/zemmat.6
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for word in --fullscreen --mute --lang --help --version Ctrl+M Alt+Enter Esc F1 F9 SDL_AUDIODRIVER \
  'EXIT STATUS' "zemmat $version"; do
  grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done

cmp -s "$root/share/doc/zemmat/LICENSE" "$src/LICENSE" || fail "the licence differs"
grep -q 'Hershey Fonts were originally created' "$root/share/doc/zemmat/FONTS.md" ||
  fail "the font acknowledgements are missing"

DESTDIR=$dest "$src/scripts/uninstall.sh" "$build" >/dev/null || fail "the uninstall script failed"
left=$(find "$dest/usr" -type f)
[ -z "$left" ] || fail "left after uninstalling: $left"
[ ! -e "$root/share/doc/zemmat" ] || fail "the documentation folder is still there"

[ "$failures" = 0 ] && echo "installed and uninstalled under a DESTDIR; validators pass"
exit "$failures"
