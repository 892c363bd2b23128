#!/usr/bin/env bash
# Lists the include edges between the source folders and fails on one that points up the
# layer order below, on an include of a folder that is not in it, and on a "../" include.
#
# The game side, lowest first; a folder may include its own headers and any folder before it:
#   engine < effects < content < audio < world < frontend < mobs < game < editor
# (effects, the ambient decorations, know the run only through an interface the game installs,
# so the content may put them on its pieces.)
# (frontend holds what the game host reads from the store: settings and high scores; the game
# host builds the menu scenes and answers their requests.) The drawing side sees the engine
# only: engine < render < platform; the demo scenes (src/demo) see the engine only. app/, tools/, tests/ and bench/ sit on top of everything.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
declare -A allowed=(
  [engine]="engine"
  [effects]="engine"
  [content]="engine effects"
  [audio]="engine effects content"
  [world]="engine effects content audio"
  [frontend]="engine effects content audio world"
  [mobs]="engine effects content audio world frontend"
  [game]="engine effects content audio world frontend mobs"
  [editor]="engine effects content audio world frontend mobs game"
  [render]="engine"
  [demo]="engine"
  [platform]="engine render"
)
fail=0
while IFS= read -r line; do
  file=${line%%:*} target=${line#*:#include \"} target=${target%%\"*}
  from=$(cut -d/ -f2 <<<"$file") to=${target%%/*}
  [ "$from" = "$to" ] || [ ! -d "src/$to" ] && continue
  if [ -z "${allowed[$from]+x}" ]; then
    echo "$file: src/$from is not in the layer order of scripts/include-edges.sh"; fail=1
  elif [[ " ${allowed[$from]} " != *" $to "* ]]; then
    echo "$file: upward include of \"$target\" ($from may include: ${allowed[$from]})"; fail=1
  fi
  echo "$from -> $to" >>"${edges:=$(mktemp)}"
done < <(grep -rHE '^\s*#\s*include "[^"]+/' src | sed -E 's/:\s*#\s*include "/:#include "/')
if grep -rnE '^\s*#\s*include "\.\./' src app tools tests bench; then
  echo "^ include by the folder's name instead of \"../\""; fail=1
fi
[ -n "${edges:-}" ] && sort "$edges" | uniq -c && rm -f "$edges"
[ "$fail" = 0 ] && echo "include edges: no upward edge"
exit "$fail"
