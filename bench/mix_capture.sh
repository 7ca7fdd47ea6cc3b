#!/usr/bin/env bash
# What the player hears, measured: a window run of the expert autoplayer with the mixed audio written to a
# file by SDL's disk audio driver (no sound card, no display needed), then the full-scale samples and the
# peak of the whole run and of the level-complete payout (the coins that fly to the counter):
#   bench/mix_capture.sh BOTYARD_BINARY OUT_DIR [LEVEL] [SECONDS]     (Level1 and 60 s by default)
# The capture is real time: a 60 s run takes a minute. The mixer opens 16-bit mono at 22050 Hz, which the
# disk driver writes as it is (OUT_DIR/LEVEL.raw); OUT_DIR/LEVEL.jsonl is the run's trace.
set -euo pipefail
bin=$(readlink -f "$1"); out=$(mkdir -p "$2" && readlink -f "$2"); level=${3:-Level1}; seconds=${4:-60}
cd "$(dirname "$0")/.."
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo '{"LevelUp":1}' > "$data/settings.json"
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/$level.raw" \
  "$bin" --content content --scene game --level "$level" --autoplay expert --seed 7 --seconds "$seconds" --data-dir "$data" \
  --trace "$out/$level.jsonl" > "$out/$level.log" 2>&1
python3 - "$out/$level.raw" "$out/$level.jsonl" "$seconds" <<'PY'
import json, math, struct, sys
rate = 22050
raw = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(raw) // 2), raw[: len(raw) // 2 * 2])
# The payout: the run of rising coins after the win, from its first (not pitched, like a coin picked up in
# play) to its top chime.
coins = [json.loads(l) for l in open(sys.argv[2]) if '"kind":"sound"' in l and '"name":"coin"' in l]
payout = [c["t"] for c in coins if "pitch" in c]
if payout:
    payout = [c["t"] for c in coins if payout[0] - 0.5 < c["t"] < payout[0] and "pitch" not in c][-1:] + payout

def report(name, part):
    full = sum(1 for s in part if s >= 32767 or s <= -32767)
    top = max((abs(s) for s in part), default=0)
    peak = 20 * math.log10(top / 32768) if top else float("-inf")
    print(f"{name}: {len(part) / rate:.1f} s, {full} full-scale samples, peak {peak:.2f} dBFS")

report("whole run", samples)
if payout:
    # The audio runs on real time; the game's clock lags it by the frames that took longer than 0.1 s, on an
    # idle machine only the first ones (building the scene and the shaders): found from the end of the run.
    # On a busy machine the lag grows all along and the payout's stretch is missed: measure on an idle one.
    lag = len(samples) / rate - float(sys.argv[3])
    a, b = int((payout[0] + lag - 0.2) * rate), int((payout[-1] + lag + 0.6) * rate)
    report(f"payout of {len(payout)} coins (the game {lag:.2f} s behind the audio)", samples[max(a, 0) : b])
else:
    print("no payout in this run")
PY
