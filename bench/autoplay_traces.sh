#!/usr/bin/env bash
# Seeded traces of the autoplayer at every skill, to show that a change to it changes none of its decisions:
#   bench/autoplay_traces.sh BOTYARD_BINARY OUT_DIR [JOBS]   (before and after, then: diff -r BEFORE AFTER)
# Every shipped level (Test* left out) and a few generated ones are played for 120 s by each skill, twice
# (seeds 7 and 11), with the launcher's place and the hook traced frame by frame, and each run's result.
set -euo pipefail
bin=$(readlink -f "$1"); out=$(mkdir -p "$2" && readlink -f "$2"); jobs=${3:-4}
cd "$(dirname "$0")/.."
levels=()
for file in content/levels/*.json; do
  level=$(basename "$file" .json)
  [[ $level == Test* ]] || levels+=("$level")
done
levels+=(13 37 60 137)
for level in "${levels[@]}"; do
  for skill in expert greedy casual random; do
    for seed in 7 11; do echo "$level $skill $seed"; done
  done
done | xargs -P "$jobs" -L 1 bash -c '
  level=$0 skill=$1 seed=$2 bin='"'$bin'"' out='"'$out'"'
  data=$(mktemp -d)
  echo "{\"LevelUp\":1}" > "$data/settings.json"
  name="$out/$level-$skill-$seed"
  "$bin" --content content --headless --scene game --seed "$seed" --seconds 120 --data-dir "$data" --level "$level" \
    --autoplay "$skill" --trace "$name.jsonl" --result "$name.result.json" \
    --watch GameManager.gameState Levell.levelHealth H_hook.isthrow H_hook.Transform.worldPosition \
      ControllerFollowFinger.Transform.localPosition > /dev/null 2>&1
  rm -rf "$data"'
ls "$out"/*.jsonl | wc -l
