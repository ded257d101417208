#!/usr/bin/env bash
# Builds the game's Debian package in BUILD_DIR as Debian builds its own packages: compiled
# with the flags dpkg-buildflags gives (the hardening ones all on), laid out as Debian's policy
# asks of a game, stripped, and packed by CPack into BUILD_DIR/zemmat_VERSION_ARCH.deb.
#   build-deb.sh BUILD_DIR [JOBS]
set -euo pipefail
build=${1:?usage: build-deb.sh BUILD_DIR [JOBS]}
jobs=${2:-2}
src=$(cd "$(dirname "$0")/.." && pwd)

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { dpkg-buildflags --get "$1"; }
# CMake reads no CPPFLAGS, so the preprocessor's flags (_FORTIFY_SOURCE) go with the compilers'.
export CFLAGS="$(flag CPPFLAGS) $(flag CFLAGS)"
export CXXFLAGS="$(flag CPPFLAGS) $(flag CXXFLAGS)"
export LDFLAGS="$(flag LDFLAGS)"

# The environment's flags count only when a build folder is first configured.
rm -rf "$build"
# Release adds only NDEBUG: the optimisation is the one dpkg-buildflags chose.
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEMMAT_TOOLS=OFF \
  -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DZEMMAT_DEBIAN_LAYOUT=ON
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB)
