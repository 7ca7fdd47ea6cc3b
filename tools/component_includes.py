#!/usr/bin/env python3
"""Component headers that include Engine.h only for Component get Component.h instead.
tools/component_includes.py BUILD_DIR [HEADER ...]   (no header: every header that includes Engine.h)
A header is changed only when it still compiles alone; the .cpp beside it that then no longer compiles gets
Engine.h itself (it used the engine through its header). Prints what it changed."""
import json, pathlib, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

ENGINE = '#include "platform/core/Engine.h"'
COMPONENT = '#include "platform/core/Component.h"'
root = pathlib.Path(__file__).resolve().parent.parent
build = pathlib.Path(sys.argv[1]).resolve()
units = {u["file"]: u for u in json.load(open(build / "compile_commands.json"))}

def flags(unit):
    args = shlex.split(unit["command"])
    if args[0].endswith("ccache"): args = args[1:]
    out = args[1:]
    i = out.index("-o"); del out[i:i + 2]
    return args[0], [a for a in out if a not in ("-c", unit["file"]) and not a.startswith("-M")]

# Any unit of the game's sources gives the include roots a header is compiled with alone.
compiler, base = flags(units[str(root / "platform/core/Engine.cpp")])
base = base + ["-I" + str(root), "-I" + str(build / "include-roots/all")]

def compiles_alone(header):
    src = f'#include "{header}"\n'
    r = subprocess.run([compiler, "-fsyntax-only", "-x", "c++", "-"] + base, input=src, text=True,
                       capture_output=True, cwd=root)
    return r.returncode == 0

def compiles(cpp):
    unit = units.get(str(root / cpp))
    if not unit: return True
    c, f = flags(unit)
    return subprocess.run([c, "-fsyntax-only", unit["file"]] + f, capture_output=True, cwd=unit["directory"]).returncode == 0

def insert_sorted(lines, include, stem):
    quoted = [i for i, l in enumerate(lines) if l.startswith('#include "')]
    own = quoted[0] if quoted and pathlib.Path(lines[quoted[0]].split('"')[1]).stem == stem else None
    for i in quoted:
        if i == own: continue
        if lines[i] > include:
            lines.insert(i, include)
            return
    lines.insert((quoted[-1] + 1) if quoted else 0, include)

def rewrite(path, drop, add):
    lines = (root / path).read_text().split("\n")
    if drop: lines = [l for l in lines if l != drop]
    if add and add not in lines: insert_sorted(lines, add, pathlib.Path(path).stem)
    (root / path).write_text("\n".join(lines))

headers = sys.argv[2:] or sorted(
    str(p.relative_to(root)) for p in root.rglob("*.h")
    if "build" not in p.parts and ENGINE in p.read_text().split("\n"))
headers = [h for h in headers if not h.startswith("platform/core/")]
changed = []
for h in headers:
    before = (root / h).read_text()
    rewrite(h, ENGINE, COMPONENT)
    if compiles_alone(h): changed.append(h)
    else: (root / h).write_text(before)

def fix(h):
    cpp = h[:-2] + ".cpp"
    if (root / cpp).exists() and not compiles(cpp):
        rewrite(cpp, None, ENGINE)
        return cpp
with ThreadPoolExecutor(3) as pool:
    fixed = [c for c in pool.map(fix, changed) if c]
print(f"{len(changed)} of {len(headers)} headers now include Component.h instead of Engine.h:")
for h in changed: print("  " + h)
print(f"{len(fixed)} .cpp files include Engine.h themselves:")
for c in fixed: print("  " + c)
