#!/usr/bin/env bash
# Removes what `cmake --install` installed from a build folder, as its install_manifest.txt
# lists it, under $DESTDIR when that was set for the install too.
#   uninstall.sh BUILD_DIR
set -euo pipefail
manifest=${1:?usage: uninstall.sh BUILD_DIR}/install_manifest.txt
if [ ! -f "$manifest" ]; then
  echo "nothing to uninstall: no $manifest (make install writes it)" >&2
  exit 1
fi
destdir=${DESTDIR:-}
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  rm -f "$destdir$file"
  # The documentation folder is the game's own; the others are shared with other programs.
  case "$file" in
    */doc/zemmat/*) rmdir --ignore-fail-on-non-empty "$destdir${file%/*}" ;;
  esac
done <"$manifest"
echo "removed what $manifest lists"
