#!/usr/bin/env bash
# The Debian package CPack makes of the install rules: built into a temporary folder, unpacked
# with dpkg-deb -x, its files and control fields checked, and the unpacked program run.
#   deb_test.sh BUILD_DIR VERSION
set -u
build=$1 version=$2
source "$(dirname "$0")/../support/script.sh"
require cpack cmake dpkg-deb dpkg dpkg-shlibdeps dpkg-dev file file
temp_dir out

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  echo "FAIL: cpack failed"
  exit 1
fi
debs=("$out"/zemmat_"$version"_*.deb)
deb=${debs[0]}
if [ ! -f "$deb" ]; then
  echo "FAIL: no zemmat_${version}_ARCH.deb in: $(ls "$out")"
  exit 1
fi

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
[ -n "$(field Description)" ] || fail "no Description"

dpkg-deb -x "$deb" "$out/root" || fail "dpkg-deb -x failed"
files=$(cd "$out/root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
# The same files as a plain install, under /usr.
expected=$(sed 's|^|usr/|' "$(dirname "$0")/installed_files.txt")
[ "$files" = "$expected" ] || fail "the package's files differ:
$(diff <(echo "$expected") <(echo "$files"))"

got=$("$out/root/usr/bin/zemmat" --version 2>&1)
[ "$got" = "zemmat $version" ] || fail "the unpacked program says: $got"

[ "$failures" = 0 ] &&
  echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, Depends: $depends"
exit "$failures"
