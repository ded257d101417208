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
#   a second install over the first is fine, and the uninstall leaves the others' files and
#   folders as they were;
# - over a package of the same files installed with dpkg --root, and over a file of the user's:
#   refused, naming the file, with nothing changed; --force overwrites the user's file;
# - an install that fails half-way, and prefixes that are empty, /, a file or relative: each
#   says why in a line and leaves nothing behind.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1 src=$2 version=$3
source "$(dirname "$0")/../support/script.sh"
require desktop-file-validate desktop-file-utils appstreamcli appstream man man-db file file \
  dpkg-deb dpkg
temp_dir tmp
install_sh=$src/scripts/install.sh
uninstall_sh=$src/scripts/uninstall.sh
app=io.github.zemmat.zemmat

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
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$app.png
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file "$icon")"
done

desktop=$root/share/applications/$app.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] ||
  fail "desktop-file-validate: $out"
# /usr/local/bin is on every user's PATH: the entry names the program alone.
for line in 'Name=Zemmat' 'Name\[ru\]=Земмат' 'Comment=.+' 'Comment\[ru\]=.+' 'Exec=zemmat' \
  "Icon=$app" 'Terminal=false' 'Categories=Game;BoardGame;' "StartupWMClass=$app"; do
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
out=$("$install_sh" "$build" "$prefix" "$manifest" 2>&1) || fail "installing again failed: $out"
out=$("$uninstall_sh" "$manifest" 2>&1) || fail "the home uninstall failed: $out"
after=$(tree "$home")
[ "$after" = "$before" ] || fail "the home folder differs after uninstalling:
$(diff <(echo "$before") <(echo "$after"))"

# Every path under a folder with its type and, for files, a digest of its contents.
snapshot() {
  (cd "$1" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort &&
    find . -type f -exec md5sum {} + | LC_ALL=C sort -k 2)
}

# --- Over a package that owns the same files: a Debian package of this build's /usr install,
# installed into a root of its own with dpkg.
pkg=$tmp/pkg
DESTDIR=$pkg cmake --install "$build" --prefix /usr >/dev/null 2>&1 || fail "staging the package failed"
mkdir "$pkg/DEBIAN"
printf '%s\n' 'Package: zemmat' "Version: $version" 'Architecture: all' \
  'Maintainer: Nobody <nobody@example.org>' 'Description: the game, as a package owns it' \
  >"$pkg/DEBIAN/control"
dpkg-deb --root-owner-group -b "$pkg" "$tmp/zemmat.deb" >/dev/null || fail "dpkg-deb -b failed"
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg() { command dpkg --root="$root" --log=/dev/null "$@"; }
dpkg -i "$tmp/zemmat.deb" >"$tmp/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$tmp/dpkg.log")"
before=$(snapshot "$root")
manifest=$tmp/over-package.txt
out=$(DESTDIR=$root "$install_sh" "$build" /usr "$manifest" 2>&1)
code=$?
[ "$code" = 1 ] || fail "make install PREFIX=/usr over the package exited $code: $out"
grep -qF "$root/usr/share/applications/$app.desktop" <<<"$out" ||
  fail "the refusal names no file of the package: $out"
[ "$(snapshot "$root")" = "$before" ] || fail "the refused install changed the root:
$(diff <(echo "$before") <(snapshot "$root"))"
[ ! -e "$manifest" ] || fail "the refused install wrote a manifest"
# Beside the package, under /usr/local, all goes, and the package stays whole.
out=$(DESTDIR=$root "$install_sh" "$build" /usr/local "$manifest" 2>&1) ||
  fail "the install beside the package failed: $out"
out=$("$uninstall_sh" "$manifest" 2>&1) || fail "the uninstall beside the package failed: $out"
verify=$(dpkg -V zemmat 2>&1)
[ -z "$verify" ] || fail "the package is not intact after the install and uninstall: $verify"
[ "$(snapshot "$root")" = "$before" ] || fail "the root differs after the uninstall"
unset -f dpkg

# --- A file of the user's where the install would write: refused, then overwritten by --force.
prefix=$tmp/mine
mkdir -p "$prefix/share/applications"
echo mine >"$prefix/share/applications/$app.desktop"
before=$(snapshot "$prefix")
manifest=$tmp/mine.txt
out=$("$install_sh" "$build" "$prefix" "$manifest" 2>&1)
code=$?
[ "$code" = 1 ] && grep -qF "$prefix/share/applications/$app.desktop" <<<"$out" ||
  fail "over a file of the user's, exit $code: $out"
[ "$(snapshot "$prefix")" = "$before" ] || fail "the refused install changed the prefix"
out=$("$install_sh" --force "$build" "$prefix" "$manifest" 2>&1) || fail "--force failed: $out"
grep -qx "Exec=$prefix/bin/zemmat" "$prefix/share/applications/$app.desktop" ||
  fail "--force did not overwrite the user's desktop entry"
"$uninstall_sh" "$manifest" >/dev/null 2>&1 || fail "the uninstall after --force failed"

# --- A failed install: share is a file, so bin/zemmat is written and the next file is not.
prefix=$tmp/half
mkdir "$prefix"
echo "not a folder" >"$prefix/share"
before=$(snapshot "$prefix")
manifest=$tmp/half.txt
out=$("$install_sh" "$build" "$prefix" "$manifest" 2>&1)
code=$?
[ "$code" = 1 ] && grep -qF "$prefix/share" <<<"$out" || fail "the failed install, exit $code: $out"
[ "$(snapshot "$prefix")" = "$before" ] || fail "the failed install left:
$(diff <(echo "$before") <(snapshot "$prefix"))"
[ ! -e "$manifest" ] || fail "the failed install wrote a manifest"

# --- Prefixes refused before anything is written: each case, the prefix, what the line says.
touch "$tmp/a-file"
dest=$tmp/bad-dest
mkdir "$dest"
touch "$dest/a-file"
while IFS='|' read -r what bad_prefix says; do
  out=$(DESTDIR=$dest "$install_sh" "$build" "$bad_prefix" "$tmp/bad.txt" 2>&1)
  code=$?
  [ "$code" = 2 ] || fail "$what: exit $code"
  [ "$(wc -l <<<"$out")" = 1 ] && grep -qF -- "$says" <<<"$out" || fail "$what says: $out"
  [ "$(ls -A "$dest")" = a-file ] && [ ! -e "$tmp/bad.txt" ] || fail "$what left something behind"
done <<EOF
empty||PREFIX is empty
root|/|refusing the prefix /
root twice|//|refusing the prefix /
relative|usr/local|must be a full path
a file|/a-file|/a-file is a file
under a file|/a-file/sub|/a-file is a file
EOF
# The same without DESTDIR: the prefix itself is a file, or lies under one.
for bad_prefix in "$tmp/a-file" "$tmp/a-file/sub"; do
  out=$("$install_sh" "$build" "$bad_prefix" "$tmp/bad.txt" 2>&1)
  [ $? = 2 ] && grep -qF "$tmp/a-file is a file" <<<"$out" || fail "prefix $bad_prefix: $out"
done

[ "$failures" = 0 ] && echo "installed and uninstalled exactly, staged and at home; validators pass;" \
  "no file of others overwritten; failures and bad prefixes leave nothing"
exit "$failures"
