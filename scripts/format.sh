#!/usr/bin/env bash
# The formatter's file (.clang-format) is the style. `scripts/format.sh` formats every C++ file of
# the tree in place; `scripts/format.sh --check` lists the files that differ and fails (./check).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is missing (apt-get install clang-format)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' 2>/dev/null || find src app tools tests bench -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--check" ]; then
  out=$(printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 16 clang-format --dry-run -Werror 2>&1 || true)
  bad=$(printf '%s\n' "$out" | grep -oE '^[^:]+\.(cpp|h|hpp):' | sort -u | tr -d ':' || true)
  if [ -n "$bad" ]; then
    echo "format: these files differ from .clang-format (run scripts/format.sh):" >&2
    printf '  %s\n' $bad >&2
    exit 1
  fi
  exit 0
fi
printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 16 clang-format -i
