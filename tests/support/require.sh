# Sourced by test scripts: a command the test calls that is missing fails the test at once,
# naming its Debian package, rather than an empty comparison later on.
#   require COMMAND PACKAGE [COMMAND PACKAGE ...]
#   require_imagemagick
require() {
  local missing=()
  while [ $# -ge 2 ]; do
    command -v "$1" >/dev/null 2>&1 || missing+=("$1 (package $2)")
    shift 2
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local list
  list=$(printf '%s, ' "${missing[@]}")
  echo "FAIL: not found: ${list%, }; scripts/install-deps.sh test installs what the tests use" >&2
  exit 1
}

# ImageMagick's convert, identify and compare: a command of the same name from elsewhere does
# not count.
require_imagemagick() {
  local tool
  for tool in convert identify compare; do
    if ! "$tool" -version 2>/dev/null | grep -q ImageMagick; then
      echo "FAIL: $tool is not ImageMagick's (package imagemagick); scripts/install-deps.sh" \
        "test installs what the tests use" >&2
      exit 1
    fi
  done
}
