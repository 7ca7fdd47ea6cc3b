#!/bin/sh
# The speed table's figures in one sitting: our benches and the Godot 3.2 peer alternating on one core,
# ROUNDS rounds, every raw line kept in OUT/raw.txt; OUT/table.txt has the medians.
#   bench/side_by_side.sh BIN_DIR OUT [ROUNDS] [CORE]
# BIN_DIR holds botyard, robots_bench, core_loop_bench and render_bench of one build (copy them out of the
# build folder first if the tree is being rebuilt meanwhile). The peer needs `godot3-server` (Debian).
set -eu
BIN=$(readlink -f "$1"); OUT=$2; ROUNDS=${3:-3}; CORE=${4:-9}
PEER=$(dirname "$(readlink -f "$0")")/../../shared/peers/godot
[ -d "$PEER" ] || PEER=/work/shared/peers/godot
mkdir -p "$OUT"; RAW="$OUT/raw.txt"; : >"$RAW"
pin() { taskset -c "$CORE" "$@"; }
: "${BOTYARD_CONTENT:=$(dirname "$(readlink -f "$0")")/../content}"; export BOTYARD_CONTENT

for round in $(seq 1 "$ROUNDS"); do
  # ns per robot-frame: the bench reports ns per frame for N robots; divided by N below
  pin "$BIN/robots_bench" --benchmark_filter='BM_PathFollowers/|BM_Robots(Spaced|Overlapping)/(1000|10000)$' \
      --benchmark_format=csv 2>/dev/null | grep '^"BM_' | sed "s/^/round=$round ours /" >>"$RAW"
  pin "$BIN/robots_bench" --benchmark_filter='BM_SpawnRobots/(1000|10000)/' --benchmark_format=csv 2>/dev/null \
      | grep '^"BM_' | sed "s/^/round=$round ours /" >>"$RAW"
  pin "$BIN/core_loop_bench" --benchmark_filter='BM_WholeLevelWonByTaps/16' --benchmark_format=csv 2>/dev/null \
      | grep '^"BM_' | sed "s/^/round=$round ours /" >>"$RAW"
  if command -v godot3-server >/dev/null; then
    for n in 100 1000 10000; do
      line=$(cd "$PEER" && HOME=$(mktemp -d) pin godot3-server --audio-driver Dummy --disable-render-loop \
             --path . --fixed-fps 60 -- mode=script n=$n 2>&1 | grep RESULT || true)
      echo "round=$round godot n=$n $line" >>"$RAW"
    done
  fi
  # a headless expert game of 600 game seconds, timed from outside; the data folder on tmpfs
  d=$(mktemp -d /dev/shm/sbs.XXXXXX)
  s=$(date +%s.%N)
  pin "$BIN/botyard" --headless --level Level8 --autoplay expert --seconds 600 --seed 1 --data-dir "$d" >/dev/null 2>&1
  e=$(date +%s.%N); rm -rf "$d"
  echo "round=$round ours expert600 $(echo "$e - $s" | bc)" >>"$RAW"
done

# the frame on llvmpipe, all cores (not pinned)
"$BIN/render_bench" --benchmark_filter='BM_(EmptyFrame|SceneFrame)/0/' --benchmark_repetitions="$ROUNDS" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null | grep median | sed 's/^/ours /' >>"$RAW"

python3 - "$RAW" >"$OUT/table.txt" <<'EOF'
import sys, re, statistics as st, collections
rows = collections.defaultdict(list)
for line in open(sys.argv[1]):
    m = re.match(r'(?:round=\d+ )?ours "([^"]+)",\d+,([\d.e+]+),([\d.e+]+),(\w+)', line)
    if m and not re.search(r'repeats:\d+$|_(mean|stddev|cv)$', m.group(1)):
        name, real, cpu, unit = m.group(1), float(m.group(2)), float(m.group(3)), m.group(4)
        scale = {'ns': 1, 'us': 1e3, 'ms': 1e6, 's': 1e9}[unit]
        rows[name].append(cpu * scale if 'manual_time' not in name else real * scale)
        if 'WholeLevel' in name: rows[name + ' (x real time)'].append(float(line.strip().split(',')[-1]))
        continue
    m = re.match(r'round=\d+ ours expert600 ([\d.]+)', line)
    if m: rows['expert600 (x real time)'].append(600 / float(m.group(1))); continue
    m = re.match(r'round=\d+ godot n=(\d+) .*ns_per_robot_frame=([\d.]+)', line)
    if m: rows['godot script n=' + m.group(1)].append(float(m.group(2)))
for name, v in rows.items():
    med = st.median(v)
    n = re.search(r'/(\d+)$', name)
    per = f'  = {med / int(n.group(1)):.0f} ns per robot-frame' if n and ('Followers' in name or 'Robots' in name) else ''
    print(f'{name:60s} median {med:14.1f}{per}   ({len(v)} runs)')
EOF
cat "$OUT/table.txt"
