#!/usr/bin/env bash
# The Debian packages as `make deb` builds them (scripts/build-deb.sh, dpkg-buildpackage on
# debian/), from two copies of the sources at different paths:
# - the two give the same bytes: the .deb, its debug symbols, the upstream tarball and the
#   source package, although the second is built with another time zone, locale and umask, and
#   without the tests (which must not change what is packaged);
# - lintian finds no error or warning in the source or binary packages (the .changes), nor the
#   infos of an unhardened or unstripped program; the first build ran the tests in
#   dh_auto_test;
# - the package's control fields and files are as Debian's policy wants them, and the unpacked
#   program runs;
# - dpkg-buildpackage in a clone of the repository builds the source package there, making
#   the upstream tarball it needs from the clone.
#   deb_test.sh SOURCE_DIR VERSION
set -u
src=$1 version=$2
source "$(dirname "$0")/../support/script.sh"
require dpkg-buildpackage dpkg-dev dh debhelper dpkg-deb dpkg lintian lintian git git
temp_dir out
revision=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
[ "${revision%-*}" = "$version" ] ||
  fail "debian/changelog's version $revision is not the project's $version"

# The sources as they are now, tracked files only (no build folders), copied to PATH.
copy_sources() {
  mkdir -p "$1"
  git -C "$src" ls-files -z | while IFS= read -r -d '' f; do
    [ -e "$src/$f" ] && printf '%s\0' "$f"
  done | (cd "$src" && tar --null --files-from=- --create) | tar -C "$1" -x
}
a=$out/a/zemmat b=$out/elsewhere/deeper/zemmat
copy_sources "$a"
(umask 077 && copy_sources "$b")

"$a/scripts/build-deb.sh" "$a/build/deb" 2 >"$out/a.log" 2>&1 &
pid_a=$!
(
  umask 077
  TZ=Asia/Kolkata LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=nocheck \
    "$b/scripts/build-deb.sh" "$b/build/deb" 2 >"$out/b.log" 2>&1
)
code_b=$?
wait "$pid_a"
code_a=$?
for side in a b; do
  code=code_$side
  if [ "${!code}" != 0 ]; then
    tail -n 40 "$out/$side.log"
    echo "FAIL: building the packages in copy $side failed"
    exit 1
  fi
done
grep -q 'tests passed, 0 tests failed' "$out/a.log" || fail "dh_auto_test ran no tests"
# Nothing written beside the copy: every result is in build/deb.
[ "$(ls "$out/a")" = zemmat ] || fail "written beside the sources: $(ls "$out/a")"

arch=$(dpkg --print-architecture)
deb=zemmat_${revision}_$arch.deb
for name in "$deb" "zemmat-dbgsym_${revision}_$arch.deb" "zemmat_$version.orig.tar.gz" \
  "zemmat_$revision.debian.tar.xz" "zemmat_$revision.dsc"; do
  if [ ! -f "$a/build/deb/$name" ]; then
    fail "no $name in: $(ls "$a/build/deb")"
  elif ! cmp -s "$a/build/deb/$name" "$b/build/deb/$name"; then
    fail "$name differs between the two copies"
  fi
done
deb=$a/build/deb/$deb
[ -f "$deb" ] || exit 1

# Errors and warnings at every level of certainty, and the infos that say the program was not
# built or stripped as Debian's own are.
lintian --pedantic -I -E --tag-display-limit 0 "$a/build/deb/zemmat_${revision}_$arch.changes" \
  >"$out/lintian" 2>&1
bad=$(grep -E '^[EW]: |hardening-no-|binary-has-unneeded-section|unstripped' "$out/lintian")
[ -z "$bad" ] || fail "lintian:
$bad"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zemmat ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$revision" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
# The SDL2 runtime library, as the binary links it; never a development package.
grep -Eq '(^|, )libsdl2-2\.0-0( \(|,|$)' <<<"$depends" || fail "Depends lacks libsdl2-2.0-0: $depends"
grep -q -- '-dev\b' <<<"$depends" && fail "Depends names a -dev package: $depends"

dpkg-deb -x "$deb" "$out/unpacked" || fail "dpkg-deb -x failed"
files=$(cd "$out/unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expected=$(cat "$(dirname "$0")/packaged_files.txt")
[ "$files" = "$expected" ] || fail "the package's files differ:
$(diff <(echo "$expected") <(echo "$files"))"
top=$(zcat "$out/unpacked/usr/share/doc/zemmat/changelog.Debian.gz" | head -n 1)
[[ "$top" == "zemmat ($revision) "* ]] || fail "the changelog starts: $top"
# A system prefix: the program is on the PATH.
grep -qx 'Exec=zemmat' "$out/unpacked/usr/share/applications/io.github.zemmat.zemmat.desktop" ||
  fail "the package's desktop entry: $(grep Exec "$out"/unpacked/usr/share/applications/*)"
got=$("$out/unpacked/usr/games/zemmat" --version 2>&1)
[ "$got" = "zemmat $version" ] || fail "the unpacked program says: $got"

# A clone, as a packager gets the sources: dpkg-buildpackage makes its source package there.
if git -C "$src" rev-parse HEAD >/dev/null 2>&1; then
  git clone -q "$src" "$out/clone/zemmat" 2>"$out/clone.log" || fail "git clone: $(cat "$out/clone.log")"
  if ! (cd "$out/clone/zemmat" && dpkg-buildpackage -S -us -uc) >"$out/clone.log" 2>&1; then
    tail -n 20 "$out/clone.log"
    fail "dpkg-buildpackage -S in a clone failed"
  fi
  [ -f "$out/clone/zemmat_$revision.dsc" ] || fail "no source package beside the clone"
fi

[ "$failures" = 0 ] && echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, the same from both" \
  "copies, lintian clean, Depends: $depends"
exit "$failures"
