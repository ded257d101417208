#!/usr/bin/env bash
# `make install` and `make uninstall` (scripts/install.sh and scripts/uninstall.sh) as a
# packager and a user run them:
# - under a DESTDIR with the prefix /usr/local: every file in its place and nothing else, the
#   desktop entry, the AppStream metainfo and the manual page pass their validators, the
#   installed program runs; after another install from the same build (CPack's rewrites the
#   build's own list of installed files) the uninstall still removes exactly this install,
#   its folders too, and a second uninstall does nothing and succeeds;
# - into a home folder whose path has a space, with someone else's files already in the
#   folders shared with other programs: the desktop entry names the program by its full path,
#   and the uninstall leaves the others' files and folders as they were.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1 src=$2 version=$3
source "$(dirname "$0")/../support/script.sh"
require desktop-file-validate desktop-file-utils appstreamcli appstream man man-db file file
temp_dir tmp
install_sh=$src/scripts/install.sh
uninstall_sh=$src/scripts/uninstall.sh
app=io.github.zemmat.Zemmat

# Every path under a folder, files and folders, relative to it, sorted.
tree() { (cd "$1" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort); }

# --- Staged under a DESTDIR, prefix /usr/local.
dest=$tmp/stage
mkdir "$dest"
manifest=$tmp/installed.txt
prefix=/usr/local
root=$dest$prefix
if ! DESTDIR=$dest "$install_sh" "$build" "$prefix" "$manifest" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  echo "FAIL: the install script failed"
  exit 1
fi

expected=$(cat "$(dirname "$0")/installed_files.txt")
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual"))"
[ "$(ls -A "$dest")" = usr ] || fail "something was installed outside the prefix: $(ls -A "$dest")"

[ -x "$root/bin/zemmat" ] || fail "the program is not executable"
[ "$("$root/bin/zemmat" --version)" = "zemmat $version" ] || fail "the installed program's --version"

for size in 16 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/zemmat.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file "$icon")"
done

desktop=$root/share/applications/$app.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] ||
  fail "desktop-file-validate: $out"
# /usr/local/bin is on every user's PATH: the entry names the program alone.
for line in 'Name=Zemmat' 'Name\[ru\]=Земмат' 'Comment=.+' 'Comment\[ru\]=.+' 'Exec=zemmat' \
  'Icon=zemmat' 'Terminal=false' 'Categories=Game;BoardGame;' "StartupWMClass=$app"; do
  grep -Eqx "$line" "$desktop" || fail "the desktop entry has no line $line"
done

metainfo=$root/share/metainfo/$app.metainfo.xml
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
# The tree as a software centre reads it: the metainfo's desktop entry must be there too.
out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $out"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

page=$root/share/man/man6/zemmat.6.gz
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for word in --fullscreen --mute --level --lang --help --version Ctrl+M Alt+Enter Esc F1 F2 F9 \
  SDL_AUDIODRIVER \
  'EXIT STATUS' "zemmat $version"; do
  grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done

cmp -s "$root/share/doc/zemmat/LICENSE" "$src/LICENSE" || fail "the licence differs"
grep -q 'Hershey Fonts were originally created' "$root/share/doc/zemmat/FONTS.md" ||
  fail "the font acknowledgements are missing"

# Another install from the same build, as CPack's is, rewrites the build's install_manifest.txt.
mkdir "$tmp/elsewhere"
DESTDIR=$tmp/elsewhere cmake --install "$build" --prefix /usr >/dev/null 2>&1 ||
  fail "the second install failed"
out=$("$uninstall_sh" "$manifest" 2>&1) || fail "the uninstall failed: $out"
left=$(tree "$dest")
[ -z "$left" ] || fail "left under the DESTDIR after uninstalling:
$left"
[ -n "$(find "$tmp/elsewhere" -type f)" ] || fail "the other install's files were removed"
[ ! -e "$manifest" ] || fail "the manifest is still there after a complete uninstall"
out=$("$uninstall_sh" "$manifest" 2>&1) || fail "a second uninstall failed: $out"

# --- A home install: a path with a space, no DESTDIR, folders shared with other programs.
home="$tmp/home of a user"
prefix=$home/.local
mkdir -p "$prefix/share/applications" "$prefix/share/icons/hicolor/48x48/apps"
touch "$prefix/share/applications/other.desktop" "$prefix/share/icons/hicolor/48x48/apps/other.png"
before=$(tree "$home")
manifest="$tmp/a manifest.txt"
if ! "$install_sh" "$build" "$prefix" "$manifest" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  echo "FAIL: the home install failed"
  exit 1
fi
[ -x "$prefix/bin/zemmat" ] || fail "no program in $prefix/bin"
desktop=$prefix/share/applications/$app.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] ||
  fail "desktop-file-validate, home install: $out"
# The desktop's own reading of the line: quoted, as the path holds a space.
exec_line="Exec=\"$prefix/bin/zemmat\""
grep -qxF -- "$exec_line" "$desktop" || fail "the home install's entry has $(grep ^Exec= "$desktop"),
not $exec_line"
out=$("$uninstall_sh" "$manifest" 2>&1) || fail "the home uninstall failed: $out"
after=$(tree "$home")
[ "$after" = "$before" ] || fail "the home folder differs after uninstalling:
$(diff <(echo "$before") <(echo "$after"))"

[ "$failures" = 0 ] && echo "installed and uninstalled exactly, staged and at home; validators pass"
exit "$failures"
