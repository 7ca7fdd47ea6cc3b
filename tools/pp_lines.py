#!/usr/bin/env python3
"""Preprocessed lines of translation units, from a build's compile_commands.json: what a header costs its
includers. tools/pp_lines.py BUILD_DIR [FILE_SUFFIX ...]; no suffix: every unit, and their sum."""
import json, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

build = sys.argv[1]
wanted = sys.argv[2:]
units = [u for u in json.load(open(f"{build}/compile_commands.json"))
         if not wanted or any(u["file"].endswith(w) for w in wanted)]

def lines(u):
    args = shlex.split(u["command"])
    if args[0].endswith("ccache"): args = args[1:]
    out = [a for a in args[1:] if a not in ("-c",)]
    i = out.index("-o"); del out[i:i + 2]
    text = subprocess.run([args[0], "-E", "-P"] + out, cwd=u["directory"], capture_output=True, text=True).stdout
    return u["file"], text.count("\n")

with ThreadPoolExecutor(3) as pool:
    results = sorted(pool.map(lines, units))
for f, n in results:
    if wanted: print(f"{n:8d} {f}")
print(f"{sum(n for _, n in results):8d} total over {len(results)} units")
