#!/usr/bin/env bash
# Installs a build under PREFIX (staged under $DESTDIR when set) with `cmake --install`, and
# adds to MANIFEST every file it put there and every folder it had to create, as full paths.
# scripts/uninstall.sh MANIFEST takes them away again.
#
# The manifest is our own: CMake's install_manifest.txt in the build folder is rewritten by
# every install from that folder, CPack's included, so it tells what was installed last, not
# what this install put on the machine.
#
# MANIFEST holds one path a line: the files first, then the folders, each with a trailing /,
# deepest first, so that `rm -fd` of the lines in order removes them all.
#   install.sh BUILD_DIR PREFIX MANIFEST
set -euo pipefail
build=${1:?usage: install.sh BUILD_DIR PREFIX MANIFEST}
prefix=${2:?usage: install.sh BUILD_DIR PREFIX MANIFEST}
manifest=${3:?usage: install.sh BUILD_DIR PREFIX MANIFEST}
case "$prefix" in
  /*) ;;
  *)
    echo "install.sh: the prefix must be a full path, not '$prefix'" >&2
    exit 2
    ;;
esac
prefix=${prefix%/}
destdir=${DESTDIR:-}
destdir=${destdir%/}

# What the install will write, learnt from a trial install into a scratch folder, so that the
# folders missing before the real install are known.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
files=()
while IFS= read -r -d '' file; do
  files+=("$destdir${file#"$stage"}")
done < <(find "$stage" ! -type d -print0)

created=()
for file in "${files[@]}"; do
  dir=${file%/*}
  while [ -n "$dir" ] && [ ! -e "$dir" ]; do
    created+=("$dir/")
    dir=${dir%/*}
  done
done

DESTDIR=$destdir cmake --install "$build" --prefix "$prefix"

# Merged with what an earlier install listed: files before folders, each once.
mkdir -p "$(dirname "$manifest")"
{
  [ -f "$manifest" ] && cat "$manifest"
  printf '%s\n' "${files[@]}"
  [ ${#created[@]} -eq 0 ] || printf '%s\n' "${created[@]}"
} | awk '!seen[$0]++' >"$stage/all"
{
  grep -v '/$' "$stage/all" || true
  grep '/$' "$stage/all" | LC_ALL=C sort -r || true
} >"$stage/manifest"
mv "$stage/manifest" "$manifest"
echo "installed files are listed in $manifest (make uninstall removes them)"
