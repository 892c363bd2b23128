#!/usr/bin/env bash
# The soak: the Release game plays every shipped level in turn headless (--autoplay) for MINUTES
# minutes (default 10), with its store and log in a fresh data folder. Prints the resident
# memory once a minute, the bot's summary, the log's error lines and the store's integrity
# check; fails when the game fails, an error line was logged or the store is damaged.
#   scripts/soak.sh [MINUTES] [SEED]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MINUTES=${1:-10}
SEED=${2:-1}
"$ROOT/scripts/setup.sh"
BUILD="$ROOT/build/release"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCK_TESTS=OFF -DCK_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" --target cinderkeep >/dev/null
DATA=$(mktemp -d "${TMPDIR:-/tmp}/cinderkeep-soak.XXXXXX")
echo "soak: $MINUTES minutes, seed $SEED, data in $DATA"
timeout --preserve-status -s INT "${MINUTES}m" \
  "$BUILD/cinderkeep" --headless --autoplay --seed "$SEED" --data-dir "$DATA" >"$DATA/summary.txt" 2>"$DATA/stderr.txt" &
PID=$!
sleep 1
GAME=$(pgrep -P "$PID" -x cinderkeep || true)
minute=0
while kill -0 "$PID" 2>/dev/null; do
  if [ -n "$GAME" ] && [ -r "/proc/$GAME/status" ]; then
    echo "soak: minute $minute rss $(awk '/VmRSS/ {print $2, $3}' "/proc/$GAME/status")"
  fi
  for _ in $(seq 60); do kill -0 "$PID" 2>/dev/null || break; sleep 1; done
  minute=$((minute + 1))
done
status=0
wait "$PID" || status=$?
cat "$DATA/summary.txt"
errors=$(grep -c '^\[error\]' "$DATA/cinderkeep.log" || true)
echo "soak: exit status $status, $errors error lines in the log"
grep '^\[error\]' "$DATA/cinderkeep.log" | head -5 || true
if command -v python3 >/dev/null && [ -f "$DATA/cinderkeep.db" ]; then
  verdict=$(python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('PRAGMA integrity_check').fetchone()[0])" "$DATA/cinderkeep.db")
  echo "soak: store integrity $verdict"
  [ "$verdict" = ok ] || status=1
fi
[ "$errors" = 0 ] || status=1
exit "$status"
