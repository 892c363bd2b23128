#!/usr/bin/env bash
# Rewrites the golden replay dumps (tests/data/replay/*.json) from what the game does now, then
# compares them again, in process and through the program. For changes to the game that are
# meant to change a replay: look at `git diff tests/data/replay` before committing.
# To add a golden replay, write a file there with only its "run" and run this script.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
BUILD=build/debug
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCK_SANITIZE=ON
fi
cmake --build "$BUILD"
CK_UPDATE_GOLDEN=1 ctest --test-dir "$BUILD" -R 'ReplayRun\.DumpsMatchTheGoldenFiles' --output-on-failure
ctest --test-dir "$BUILD" -R Golden --output-on-failure
git status --short tests/data/replay
