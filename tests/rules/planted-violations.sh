#!/usr/bin/env bash
# The house-rule checks catch what they are for: each planted violation, in a small tree of its own,
# fails its check with a message naming the file, and the same tree without it passes.
# Usage: planted-violations.sh <repository root>
set -uo pipefail
repo=$(cd "${1:?repository root}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A tree with a few files of several layers, all within the rules.
make_tree() {
  local t=$1
  rm -rf "$t"
  mkdir -p "$t"
  cp "$repo/.clang-format" "$t/"
  write "$t" engine/core/Log.h '#pragma once'
  write "$t" engine/core/detail/Core.h '#pragma once'
  write "$t" engine/core/Engine.cpp '#include "engine/core/Log.h"' '#include "engine/core/detail/Core.h"'
  write "$t" engine/core/sub/Deep.cpp '#include "engine/core/detail/Core.h"'
  write "$t" platform/Slot.h '#pragma once' '' '#include "engine/core/Log.h"'
  write "$t" backend/core/State.h '#pragma once'
  write "$t" backend/client/Client.cpp '#include "backend/core/State.h"' '#include "stats/Stat.h"'
  write "$t" stats/Stat.h '#pragma once' '' '#include "backend/core/State.h"'
  write "$t" game/world/World.cpp '#include "game/screens/Panel.h"'
  write "$t" game/screens/Panel.h '#pragma once' '' '#include "game/world/World.h"'
  write "$t" game/world/World.h '#pragma once'
  write "$t" app/main.cpp '#include "game/world/World.h"'
  write "$t" tests/engine/core/CoreTest.cpp '#include "app/Main.h"' '#include "engine/core/detail/Core.h"'
  write "$t" bench/Bench.cpp '#include "game/world/World.h"'
  (cd "$t" && git init -q && git add -A)
}

write() {
  local t=$1 path=$2
  shift 2
  mkdir -p "$(dirname "$t/$path")"
  printf '%s\n' "$@" >"$t/$path"
}

# expect <check> <tree> <pass|fail> <text the output must hold> <what>
expect() {
  local check=$1 tree=$2 outcome=$3 text=$4 what=$5 out status
  out=$("$repo/scripts/$check" "$tree" 2>&1)
  status=$?
  if [ "$outcome" = pass ] && [ $status -ne 0 ]; then fail "$what: $check failed on a clean tree: $out"; fi
  if [ "$outcome" = fail ] && [ $status -ne 1 ]; then fail "$what: $check gave $status, not 1: $out"; fi
  if [ -n "$text" ] && [[ $out != *"$text"* ]]; then fail "$what: the output does not name '$text': $out"; fi
}

tree=$work/tree
make_tree "$tree"
expect check-format "$tree" pass "" "clean tree"
expect check-layers "$tree" pass "" "clean tree"

# Format: a tracked file that clang-format would change; an untracked one is not looked at.
make_tree "$tree"
write "$tree" engine/core/Ugly.cpp 'int  f( ){return 1;}'
expect check-format "$tree" pass "" "untracked file"
(cd "$tree" && git add engine/core/Ugly.cpp)
expect check-format "$tree" fail "engine/core/Ugly.cpp" "badly formatted file"

# Layers and private headers, one planted include each:
#   file | include | the check's message must hold
cases=(
  "engine/core/Up.cpp|platform/Slot.h|engine includes platform/Slot.h, from platform above it"
  "backend/core/Up.cpp|backend/client/Client.h|backend/core includes backend/client/Client.h, from backend"
  "stats/Up.cpp|backend/client/Client.h|stats includes backend/client/Client.h, from backend"
  "foundation/Up.cpp|ads/Ad.h|foundation includes ads/Ad.h, from ads"
  "game/Up.cpp|content/Content.h|game includes content/Content.h, from content"
  "content/Up.cpp|app/Main.h|content includes app/Main.h, from app"
  "engine/core/Relative.cpp|../../game/world/World.h|engine includes game/world/World.h, from game"
  "engine/routine/Private.cpp|engine/core/detail/Core.h|includes the private header engine/core/detail/Core.h from outside engine/core/"
  "engine/corex/Private.cpp|engine/core/detail/Core.h|includes the private header engine/core/detail/Core.h from outside engine/core/"
  "tests/engine/routine/RoutineTest.cpp|engine/core/detail/Core.h|includes the private header engine/core/detail/Core.h"
  "bench/Private.cpp|engine/core/detail/Core.h|includes the private header engine/core/detail/Core.h"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include message <<<"$c"
  make_tree "$tree"
  write "$tree" "$file" "#include \"$include\""
  (cd "$tree" && git add -A)
  expect check-layers "$tree" fail "$file:1: $message" "$file including $include"
done

if ((failures)); then
  echo "$failures check(s) of the checks failed"
  exit 1
fi
echo "the format and layer checks catch every planted violation and pass the clean tree"
