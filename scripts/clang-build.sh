#!/usr/bin/env bash
# Builds the whole tree (game, tools, tests, benchmarks) with clang 14 in build/clang, with the
# same -Werror as the GCC build, so a change that only clang warns about is caught before it lands.
#   scripts/clang-build.sh [ninja flags...]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
scripts/setup.sh fuzz  # clang-14 comes with the fuzzing packages
BUILD=build/clang
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$BUILD" -- "$@"
