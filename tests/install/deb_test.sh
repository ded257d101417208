#!/usr/bin/env bash
# The Debian package as `make deb` builds it (scripts/build-deb.sh, in a private folder):
# lintian finds no error or warning in it, nor the infos of an unhardened or unstripped
# program; its control fields and files are as Debian's policy wants them; the unpacked program
# runs. Then the package is installed into a scratch root with dpkg --root, `make install`
# stages a second copy beside it under /usr/local, CPack runs again in the same build, and the
# uninstall leaves the package's files intact (dpkg --verify) and nothing of its own.
#   deb_test.sh SOURCE_DIR VERSION
set -u
src=$1 version=$2
source "$(dirname "$0")/../support/script.sh"
require cpack cmake dpkg-deb dpkg dpkg-shlibdeps dpkg-dev dpkg-buildflags dpkg-dev lintian lintian
temp_dir out
build=$out/build

if ! "$src/scripts/build-deb.sh" "$build" 2 >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "FAIL: building the package failed"
  exit 1
fi
debs=("$build"/zemmat_"$version"_*.deb)
deb=${debs[0]}
if [ ! -f "$deb" ]; then
  echo "FAIL: no zemmat_${version}_ARCH.deb in: $(ls "$build")"
  exit 1
fi

# Errors and warnings at every level of certainty, and the infos that say the program was not
# built or stripped as Debian's own are.
lintian --pedantic -I --tag-display-limit 0 "$deb" >"$out/lintian" 2>&1
bad=$(grep -E '^[EW]: |hardening-no-|binary-has-unneeded-section|unstripped' "$out/lintian")
[ -z "$bad" ] || fail "lintian:
$bad"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zemmat ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture: $(field Architecture)"
depends=$(field Depends)
# The SDL2 runtime library, as the binary links it; never a development package.
grep -Eq '(^|, )libsdl2-2\.0-0( \(|,|$)' <<<"$depends" || fail "Depends lacks libsdl2-2.0-0: $depends"
grep -q -- '-dev\b' <<<"$depends" && fail "Depends names a -dev package: $depends"

dpkg-deb -x "$deb" "$out/unpacked" || fail "dpkg-deb -x failed"
files=$(cd "$out/unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expected=$(cat "$(dirname "$0")/packaged_files.txt")
[ "$files" = "$expected" ] || fail "the package's files differ:
$(diff <(echo "$expected") <(echo "$files"))"
# The changelog's newest entry is this version.
top=$(zcat "$out/unpacked/usr/share/doc/zemmat/changelog.gz" | head -n 1)
[[ "$top" == "zemmat ($version) "* ]] || fail "the changelog starts: $top"
# A system prefix: the program is on the PATH.
grep -qx 'Exec=zemmat' "$out/unpacked/usr/share/applications/io.github.zemmat.Zemmat.desktop" ||
  fail "the package's desktop entry: $(grep Exec "$out"/unpacked/usr/share/applications/*)"

got=$("$out/unpacked/usr/games/zemmat" --version 2>&1)
[ "$got" = "zemmat $version" ] || fail "the unpacked program says: $got"

# The package installed for real, in a root of its own (its libraries are the machine's, so
# dpkg is told not to look for them there).
root=$out/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg() { command dpkg --root="$root" --log=/dev/null "$@"; }
if ! dpkg --force-depends -i "$deb" >"$out/dpkg.log" 2>&1; then
  cat "$out/dpkg.log"
  fail "dpkg -i into a scratch root failed"
fi
manifest=$out/installed.txt
DESTDIR=$root "$src/scripts/install.sh" "$build" /usr/local "$manifest" >/dev/null 2>&1 ||
  fail "the install beside the package failed"
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || fail "cpack again failed"
"$src/scripts/uninstall.sh" "$manifest" >/dev/null 2>&1 || fail "the uninstall failed"
verify=$(dpkg -V zemmat 2>&1)
[ -z "$verify" ] || fail "the package is not intact after make uninstall: $verify"
[ ! -e "$root/usr/local" ] || fail "left under /usr/local: $(find "$root/usr/local")"

[ "$failures" = 0 ] &&
  echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, lintian clean, Depends: $depends"
exit "$failures"
