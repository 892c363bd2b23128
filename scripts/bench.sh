#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them (all, or those named as arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD=build/release-bench
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCK_TESTS=OFF -DCK_BENCH=ON >/dev/null
fi
cmake --build "$BUILD"
if [ $# -eq 0 ]; then set -- "$BUILD"/bench/bench_*; else set -- "${@/#/$BUILD/bench/bench_}"; fi
for b in "$@"; do echo "== $(basename "$b")"; "$b" --benchmark_min_time=0.2; done
