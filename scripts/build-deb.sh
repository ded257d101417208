#!/usr/bin/env bash
# Builds the game's Debian packages in OUT_DIR as Debian builds them: the upstream tarball from
# the sources (debian/ left out), the source package around it, and the binary package from
# that by dpkg-buildpackage with debian/rules, tests included (DEB_BUILD_OPTIONS=nocheck leaves
# them out). Everything it writes stays in OUT_DIR: zemmat_VERSION.orig.tar.gz, .dsc,
# .debian.tar.xz, .changes, .buildinfo and zemmat_VERSION_ARCH.deb, with the debug symbols'
# package beside it. Every time stamp is the newest entry's of debian/changelog, so the same
# sources give the same bytes wherever they are built.
#   build-deb.sh OUT_DIR [JOBS]
#   build-deb.sh --orig DIR   only the upstream tarball, into DIR, unless one is there already
set -euo pipefail
usage="usage: build-deb.sh OUT_DIR [JOBS] | build-deb.sh --orig DIR"
src=$(cd "$(dirname "$0")/.." && pwd)
# The folders tar makes go into the source package with the modes the umask gives them.
umask 022

orig_only=
if [ "${1:-}" = --orig ]; then
  orig_only=1
  shift
fi
out=${1:?$usage}
jobs=${2:-2}

changelog() { dpkg-parsechangelog -l "$src/debian/changelog" -S "$1"; }
name=$(changelog Source)
version=$(changelog Version)
upstream=${version%-*}
SOURCE_DATE_EPOCH=$(changelog Timestamp)
export SOURCE_DATE_EPOCH

# The files of the release: those git tracks in a clone (as they are in the working tree), every
# file but the build's in an unpacked tarball.
source_files() {
  if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$src" ls-files -z --cached | while IFS= read -r -d '' f; do
      [ -e "$src/$f" ] && printf '%s\0' "$f"
    done
  else
    (cd "$src" && find . \( -path ./build -o -path './obj-*' \) -prune -o ! -type d -printf '%P\0')
  fi
}

# Names sorted, one owner, one time, modes from the executable bit alone: the tarball does not
# depend on the clone's umask, the order of its folders or when it was made.
orig_tarball() {
  local tarball=$1/${name}_$upstream.orig.tar.gz
  [ -e "$tarball" ] && return 0
  mkdir -p "$1"
  trap 'rm -f "$tarball.tmp"' EXIT
  source_files | grep -zv '^debian/' |
    tar -C "$src" --create --no-recursion --sort=name --format=gnu --mtime="@$SOURCE_DATE_EPOCH" \
      --owner=0 --group=0 --numeric-owner --mode='u=rwX,go=rX' \
      --transform="s|^|$name-$upstream/|" --null --files-from=- | gzip -9n >"$tarball.tmp"
  mv "$tarball.tmp" "$tarball"
  trap - EXIT
}

if [ -n "$orig_only" ]; then
  orig_tarball "$out"
  exit 0
fi

# The package is built from a fresh copy of the sources in OUT_DIR, so that dpkg-buildpackage
# writes its results there (beside the tree it builds) and not beside this one.
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
orig_tarball "$out"
tree=$out/$name-$upstream
tar -C "$out" -xzf "$out/${name}_$upstream.orig.tar.gz"
# debian/ goes into the source package as it is copied here, times and modes included.
source_files | grep -z '^debian/' |
  tar -C "$src" --create --no-recursion --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
    --numeric-owner --mode='u=rwX,go=rX' --null --files-from=- | tar -C "$tree" -x
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$jobs"
(cd "$tree" && dpkg-buildpackage -us -uc)
rm -rf "$tree"
