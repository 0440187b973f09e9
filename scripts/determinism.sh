#!/usr/bin/env bash
# One seed, inputs and frame step give the same game in two builds: the same autoplay runs in
# each build tree given and the state hashes of their summaries must agree.
# Usage: scripts/determinism.sh BUILD_DIR BUILD_DIR...
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR BUILD_DIR..." >&2; exit 2; }
first=""
for dir in "$@"; do
  summary=$("$dir/bin/karvell-sim" autoplay --seed 7 --hours 8 --compact --out /dev/null 2>/dev/null | tail -n 1)
  hash=$(printf '%s' "$summary" | python3 -c 'import json,sys; print(json.load(sys.stdin)["state_hash"])')
  echo "$dir: state hash $hash"
  if [ -z "$first" ]; then first=$hash; elif [ "$hash" != "$first" ]; then
    echo "determinism: $dir played another game than $1" >&2
    exit 1
  fi
done
