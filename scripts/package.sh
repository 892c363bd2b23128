#!/usr/bin/env bash
# Builds the Debian package of the game (Release, in build/package) and prints its path.
# Install it with: sudo apt install ./build/package/cinderkeep_*.deb
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BUILD="$ROOT/build/package"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCK_TESTS=OFF -DCK_BENCH=OFF
fi
cmake --build "$BUILD"
rm -f "$BUILD"/cinderkeep_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
ls "$BUILD"/cinderkeep_*.deb
