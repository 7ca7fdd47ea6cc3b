#!/usr/bin/env bash
# The screenshots of docs/languages/README.md: seven screens in each of the languages given, headless, at a
# phone's 540x960. Usage: docs/languages/shots.sh BOTYARD_BINARY OUT_DIR LANGUAGE...
set -euo pipefail
bin=$(readlink -f "$1"); out=$2; shift 2
mkdir -p "$out"
tap() { printf '{"t":%s,"pointer":"down","x":%s,"y":%s}\n{"t":%s,"pointer":"up"}\n' "$1" "$2" "$3" "$1.05"; }
shot() {  # NAME LANGUAGE SETTINGS SECONDS ARGS...
  local name=$1 language=$2 settings=$3 at=$4; shift 4
  local data; data=$(mktemp -d)
  if [ -n "$settings" ]; then echo "$settings" > "$data/settings.json"; fi
  "$bin" --headless --scene game --seed 7 --size 540x960 --data-dir "$data" --language "$language" \
    --seconds "$(awk "BEGIN { print $at + 0.1 }")" --screenshot "$out/$name-$language.png@$at" "$@" > /dev/null
  rm -rf "$data"
}
scripts=$(mktemp -d)
tap 2 185 165 > "$scripts/skins.jsonl"     # SKINS on the home panel
tap 2 355 165 > "$scripts/settings.jsonl"  # SETTINGS on the home panel
for language in "$@"; do
  shot home "$language" "" 2.5 &
  shot hud "$language" '{"LevelUp":1}' 3 --level Level1 &
  shot complete "$language" '{"LevelUp":1}' 36.5 --level Level1 --autoplay expert &
  shot gameover "$language" '{"LevelUp":1}' 50.5 --level Level1 --autoplay none &
  shot chests "$language" '{"LevelUp":1,"Session":3}' 37 --autoplay expert &  # a bonus level won, then the room
  shot skins "$language" "" 3.5 --input "$scripts/skins.jsonl" &
  shot settings "$language" "" 3.8 --input "$scripts/settings.jsonl" &
  wait
done
rm -rf "$scripts"
