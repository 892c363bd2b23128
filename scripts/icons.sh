#!/usr/bin/env bash
# Redraws the desktop icons in dist/icons from the game's own star picture (content/IconPicture)
# with the cinderkeep-icon tool. Run after changing the picture, then commit the PNGs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/release"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCK_TESTS=OFF -DCK_BENCH=OFF
fi
cmake --build "$BUILD" --target cinderkeep-icon
mkdir -p "$ROOT/dist/icons"
"$BUILD/cinderkeep-icon" "$ROOT/dist/icons" 48 128 256
