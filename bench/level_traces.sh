#!/usr/bin/env bash
# Seeded traces of every shipped level, to show that a speed change changes no behaviour:
#   bench/level_traces.sh BOTYARD_BINARY OUT_DIR      (run it before and after, then: diff -r BEFORE AFTER)
# Each level (content/levels, Test* left out) is played for 60 s twice: with a throw every 2 s, and by the
# expert autoplayer.
set -euo pipefail
bin=$(readlink -f "$1"); out=$2
cd "$(dirname "$0")/.."
mkdir -p "$out"
throws="$out/throws.jsonl"
python3 - "$throws" <<'PY'
import json, sys
with open(sys.argv[1], "w") as f:
    for k in range(1, 31):
        t = 2.0 * k
        f.write(json.dumps({"t": t, "pointer": "down", "x": 540, "y": 700}) + "\n")
        f.write(json.dumps({"t": t + 0.1, "pointer": "move", "x": 300 + (k * 137) % 500, "y": 900}) + "\n")
        f.write(json.dumps({"t": t + 0.2, "pointer": "up"}) + "\n")
PY
for file in content/levels/*.json; do
  level=$(basename "$file" .json)
  [[ $level == Test* ]] && continue
  for mode in throws expert; do
    data=$(mktemp -d)
    echo '{"LevelUp":1}' > "$data/settings.json"
    if [[ $mode == throws ]]; then play=(--input "$throws"); else play=(--autoplay expert); fi
    "$bin" --headless --scene game --seed 7 --seconds 60 --data-dir "$data" --level "$level" "${play[@]}" \
      --trace "$out/$level-$mode.jsonl" --watch GameManager.gameState Levell.tatahadBelen Levell.levelHealth \
      > /dev/null 2>&1 &
  done
done
wait
ls "$out"/*-*.jsonl | wc -l
