#!/usr/bin/env bash
# Searches for inputs that break a parser: builds the libFuzzer targets with clang (build/fuzz,
# ASan + UBSan) and runs one for SECONDS, starting from its seed corpus tests/data/fuzz/TARGET/
# with the dictionary tests/data/fuzz/TARGET.dict. New inputs go to build/fuzz/corpus/TARGET/,
# crashes to build/fuzz/findings/. Copy a crash into the seed corpus once it is fixed: ./check
# runs every seed (tests/fuzz).
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer flags...]
#   scripts/fuzz.sh list
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
TARGETS=$(sed -n 's/^ *\([a-z_]*\):[A-Za-z]*Fuzz)\{0,1\}$/\1/p' tests/fuzz/CMakeLists.txt)
if [ "${1:-}" = list ] || [ $# -lt 2 ]; then
  [ "${1:-}" = list ] || echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer flags...]" >&2
  echo "targets:" $TARGETS >&2
  [ "${1:-}" = list ]
  exit
fi
TARGET=$1 SECONDS_=$2
shift 2
grep -qx "$TARGET" <<<"$TARGETS" || { echo "fuzz: no target \"$TARGET\" (targets: $(echo $TARGETS))" >&2; exit 2; }
scripts/setup.sh fuzz
BUILD=build/fuzz
mkdir -p "$BUILD"
# Searches started side by side take turns at the build: one cmake at a time in build/fuzz.
(
  flock 9
  if [ ! -f "$BUILD/build.ninja" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCK_FUZZ=ON -DCK_TESTS=OFF -DCK_BENCH=OFF >/dev/null
  fi
  cmake --build "$BUILD" --target "fuzz_$TARGET"
) 9>"$BUILD/.build-lock"
mkdir -p "$BUILD/corpus/$TARGET" "$BUILD/findings"
exec "$BUILD/tests/fuzz/fuzz_$TARGET" -max_total_time="$SECONDS_" -print_final_stats=1 \
  -dict="tests/data/fuzz/$TARGET.dict" -artifact_prefix="$BUILD/findings/$TARGET-" \
  "$@" "$BUILD/corpus/$TARGET" "tests/data/fuzz/$TARGET"
