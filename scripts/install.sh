#!/usr/bin/env bash
# Installs a build under PREFIX (staged under $DESTDIR when set), and adds to MANIFEST every
# file it put there and every folder it had to create, as full paths. scripts/uninstall.sh
# MANIFEST takes them away again.
#
# It never overwrites a file it did not install: one that is there already and not in MANIFEST
# (a package's, or one the user put there), or one a Debian package owns, is named and the
# install refused before anything is written; --force overwrites them. An install that fails
# half-way takes out what it put in and puts back what it replaced, so the machine is as before.
#
# The manifest is our own: CMake's install_manifest.txt in the build folder is rewritten by
# every install from that folder, so it tells what was installed last, not what this install
# put on the machine.
#
# MANIFEST holds one path a line: the files first, then the folders, each with a trailing /,
# deepest first, so that `rm -fd` of the lines in order removes them all.
#   install.sh [--force] BUILD_DIR PREFIX MANIFEST
set -euo pipefail
usage="usage: install.sh [--force] BUILD_DIR PREFIX MANIFEST"
force=
if [ "${1:-}" = --force ]; then
  force=1
  shift
fi
[ $# -eq 3 ] || {
  echo "$usage" >&2
  exit 2
}
build=$1 prefix=$2 manifest=$3
die() {
  echo "install.sh: $*" >&2
  exit 2
}

[ -n "$prefix" ] || die "PREFIX is empty: give the folder to install under, such as /usr/local"
case "$prefix" in
  /*) ;;
  *) die "the prefix must be a full path, not '$prefix'" ;;
esac
# The manifest and the desktop entry's Exec line hold a path a line.
[[ "$prefix" != *$'\n'* ]] || die "the prefix holds a line break"
while [[ "$prefix" == */ ]]; do prefix=${prefix%/}; done
# bin/ and share/ straight under / are not where any system looks for programs' data.
[ -n "$prefix" ] ||
  die "refusing the prefix /: the game's files go under a prefix with its own share folder, such as /usr or /usr/local"
destdir=${DESTDIR:-}
while [[ "$destdir" == */ ]]; do destdir=${destdir%/}; done
[[ "$destdir" != *$'\n'* ]] || die "DESTDIR holds a line break"
[ -d "$build" ] || die "no build in '$build'"

# The first folder on the way to the prefix that is there must be a folder.
dir=$destdir$prefix
while [ ! -e "$dir" ] && [ ! -L "$dir" ]; do dir=${dir%/*}; done
[ -z "$dir" ] || [ -d "$dir" ] ||
  die "the prefix is not a folder: $dir is a file${destdir:+ (under DESTDIR $destdir)}"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# What the install will write, learnt from a trial install into a scratch folder: the real
# install copies those files, so it knows each one it writes and each folder it makes.
if ! DESTDIR=$stage/root cmake --install "$build" --prefix "$prefix" >"$stage/cmake.log" 2>&1; then
  cat "$stage/cmake.log" >&2
  die "the trial install of $build failed; nothing was installed"
fi
files=()
while IFS= read -r -d '' file; do
  files+=("${file#"$stage/root"}")
done < <(find "$stage/root" ! -type d -print0 | LC_ALL=C sort -z)

# The paths this install (or an earlier one recorded in the manifest) put there.
declare -A ours=()
if [ -f "$manifest" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    [ -n "$line" ] && ours[$line]=1
  done <"$manifest"
fi

# The package that owns a path of this machine, if any (staged installs touch no package's).
owner() {
  [ -z "$destdir" ] && command -v dpkg-query >/dev/null 2>&1 || return 1
  [[ "$1" != *[][*?]* ]] || return 1
  dpkg-query -S -- "$1" 2>/dev/null | sed -n '1s/: .*//p' | grep .
}

refused=()
for file in "${files[@]}"; do
  target=$destdir$file
  if [ -e "$target" ] || [ -L "$target" ]; then
    if pkg=$(owner "$target"); then
      refused+=("$target (the package $pkg's)")
    elif [ -z "${ours[$target]:-}" ]; then
      refused+=("$target")
    fi
  fi
done
if [ ${#refused[@]} -gt 0 ] && [ -z "$force" ]; then
  {
    echo "install.sh: not overwriting what this install did not put there (--force overwrites;"
    echo "make install FORCE=1):"
    printf '  %s\n' "${refused[@]}"
  } >&2
  exit 1
fi
[ ${#refused[@]} -eq 0 ] || printf 'install.sh: overwriting, as --force asks: %s\n' "${refused[@]}" >&2

# The manifest must be writable before anything is installed, or what is installed would be
# listed nowhere.
mkdir -p "$(dirname "$manifest")"
: >"$manifest.new" || die "cannot write the list of installed files, $manifest.new"

created=()  # folders made, parents first
written=()  # files put where there was none
replaced=() # files overwritten, their old contents kept under $stage/old
undo() {
  local i
  for ((i = ${#written[@]} - 1; i >= 0; i--)); do rm -f "${written[i]}"; done
  for i in "${replaced[@]}"; do cp -a -- "$stage/old$i" "$i" || echo "install.sh: could not put back $i" >&2; done
  for ((i = ${#created[@]} - 1; i >= 0; i--)); do rmdir "${created[i]}" 2>/dev/null; done
  rm -f "$manifest.new"
}
interrupted() {
  undo
  echo "install.sh: interrupted; removed what this install had put in" >&2
  exit 130
}
trap interrupted INT TERM HUP

failed=
for file in "${files[@]}"; do
  target=$destdir$file
  dir=${target%/*}
  missing=()
  while [ -n "$dir" ] && [ ! -e "$dir" ] && [ ! -L "$dir" ]; do
    missing=("$dir" "${missing[@]}")
    dir=${dir%/*}
  done
  for dir in "${missing[@]}"; do
    mkdir -- "$dir" 2>"$stage/error" || {
      failed="cannot create $dir: $(sed 's/.*: //' "$stage/error")"
      break 2
    }
    created+=("$dir")
  done
  # Written beside the target and renamed over it, so a running program is replaced, not
  # rewritten under itself.
  next="$target.zemmat-new"
  if [ -e "$target" ] || [ -L "$target" ]; then
    mkdir -p "$stage/old${target%/*}"
    cp -a -- "$target" "$stage/old$target"
    replaced+=("$target")
  else
    written+=("$target")
  fi
  written+=("$next")
  if ! cp -P --preserve=mode -- "$stage/root$file" "$next" 2>"$stage/error" ||
    ! mv -f -- "$next" "$target" 2>"$stage/error"; then
    failed="cannot write $target: $(sed 's/.*: //' "$stage/error")"
    break
  fi
  echo "-- Installing: $target"
done
if [ -n "$failed" ]; then
  undo
  echo "install.sh: $failed; removed what this install had put in" >&2
  exit 1
fi
trap - INT TERM HUP

# Merged with what an earlier install listed: files before folders, each once.
{
  [ -f "$manifest" ] && cat "$manifest"
  for file in "${files[@]}"; do printf '%s\n' "$destdir$file"; done
  [ ${#created[@]} -eq 0 ] || printf '%s/\n' "${created[@]}"
} | awk '!seen[$0]++' >"$stage/all"
{
  grep -v '/$' "$stage/all" || true
  grep '/$' "$stage/all" | LC_ALL=C sort -r || true
} >"$manifest.new"
mv "$manifest.new" "$manifest"
echo "installed files are listed in $manifest (make uninstall removes them)"
