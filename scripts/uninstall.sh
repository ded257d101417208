#!/usr/bin/env bash
# Removes what scripts/install.sh listed in MANIFEST: its files, then the folders it created
# once they are empty (a folder that holds other programs' files by now stays). What could not
# be removed stays listed, so a second run after fixing the cause finishes the job; once all is
# gone the manifest goes too, and a run with nothing listed does nothing. A file a Debian
# package owns by now (installed over this install's) is left to the package.
#   uninstall.sh MANIFEST
set -uo pipefail
manifest=${1:?usage: uninstall.sh MANIFEST}
if [ ! -f "$manifest" ]; then
  echo "nothing to uninstall: $manifest lists nothing (make install writes it)"
  exit 0
fi

# The package that owns a path of this machine, if any.
owner() {
  command -v dpkg-query >/dev/null 2>&1 || return 1
  [[ "$1" != *[][*?]* ]] || return 1
  dpkg-query -S -- "$1" 2>/dev/null | sed -n '1s/: .*//p' | grep .
}

left=()
while IFS= read -r path || [ -n "$path" ]; do
  [ -n "$path" ] || continue
  case "$path" in
    */)
      dir=${path%/}
      [ -d "$dir" ] && [ ! -L "$dir" ] || continue
      if [ -n "$(ls -A "$dir" 2>/dev/null)" ]; then
        # Ours still, with a file of ours left in it; else it holds something of someone
        # else's by now, and is theirs too.
        for kept in "${left[@]}"; do
          [[ "$kept" == "$path"* ]] && left+=("$path") && break
        done
        continue
      fi
      rmdir "$dir" || left+=("$path")
      ;;
    *)
      # A package installed over it since: the file is the package's now.
      if pkg=$(owner "$path"); then
        echo "uninstall.sh: leaving $path, which the package $pkg owns now" >&2
      elif [ -e "$path" ] || [ -L "$path" ]; then
        rm -f "$path" || left+=("$path")
      fi
      ;;
  esac
done <"$manifest"

if [ ${#left[@]} -gt 0 ]; then
  printf '%s\n' "${left[@]}" >"$manifest.new" && mv "$manifest.new" "$manifest"
  echo "could not remove ${#left[@]} of the installed paths; they stay listed in $manifest" >&2
  exit 1
fi
rm -f "$manifest"
echo "removed what make install had installed"
