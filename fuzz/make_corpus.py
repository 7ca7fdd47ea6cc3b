#!/usr/bin/env python3
"""Writes a corpus for content_fuzz: the shipped scene, template and level files, truncated and mutated.

    fuzz/make_corpus.py OUT_DIR [--per-file N] [--seed S]
    fuzz/make_corpus.py OUT_DIR --levels [--botyard BINARY]    (for level_fuzz)

With --levels the sources are the shipped levels and, when BINARY is given, a sample of generated levels
(`BINARY --dump-level N` for N in GENERATED): seeds for level_fuzz, which plays each input as a level.

Byte-level copies (truncations, flipped and deleted bytes) test the parser's error path; JSON-level copies
(values of the wrong kind or out of range, deleted keys, self-instancing, deep nesting) reach the loader's
field readers, paths and template instancing with input that still parses. The same seed gives the same
corpus.
"""
import argparse
import copy
import json
import pathlib
import random
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVEL_SOURCES = ["content/levels"]
# Generated levels of every layout and difficulty: the first ones, breathers (every fifth), the plateau.
GENERATED = [13, 14, 15, 20, 25, 31, 37, 40, 44, 55, 88, 100, 137, 150, 200, 333]
SOURCES = ["content/scenes", "content/templates", "content/levels", "tests/platform/core/content",
           "tests/platform/ui/content"]

# Values that each field reader must turn down (or take) without harm.
ODD_VALUES = [None, True, False, 0, -1, 1, 2.5, -0.0, 1e300, -1e300, 3.5e38, 4294967296, 18446744073709551615,
              -9223372036854775808, "", "/", ".", "..", "//", "a/b/c/d/e", "Fuzz", "Robot", "/Confetti", [],
              [1], [1, 2], [1, 2, 3], [1e39, 0, 0], [1, 2, 3, 4], ["x", "y", "z"], {}, {"type": "Body"},
              {"color": [2, -1, 0.5, 1]}, "\u0000", "\ud7ff" * 3]


def leaves(node, path=()):
    """Every (container, key) pair in a JSON value."""
    if isinstance(node, dict):
        for k in list(node):
            yield node, k
            yield from leaves(node[k], path + (k,))
    elif isinstance(node, list):
        for i in range(len(node)):
            yield node, i
            yield from leaves(node[i], path + (i,))


def mutate_json(doc, rng):
    doc = copy.deepcopy(doc)
    spots = list(leaves(doc))
    if not spots:
        return doc
    for _ in range(rng.randint(1, 4)):
        container, key = rng.choice(spots)
        kind = rng.random()
        try:
            if kind < 0.55:
                container[key] = copy.deepcopy(rng.choice(ODD_VALUES))
            elif kind < 0.7 and isinstance(container, dict):
                del container[key]
            elif kind < 0.8 and isinstance(container, list) and container:
                container.append(copy.deepcopy(container[key]))
            elif kind < 0.9 and isinstance(container, dict):
                # an instance of the fuzzed template itself: nesting must end in a content error
                container[key] = {"template": "Fuzz", "children": [{"template": "Fuzz"}]}
            else:
                nested = {"name": "Deep"}
                for _ in range(rng.randint(5, 60)):
                    nested = {"name": "Deep", "children": [nested]}
                container[key] = nested
        except (KeyError, IndexError):
            pass
        spots = list(leaves(doc)) or spots
    return doc


def mutate_bytes(data, rng):
    b = bytearray(data)
    choice = rng.random()
    if choice < 0.4:
        return bytes(b[: rng.randint(0, len(b))])
    if choice < 0.7:
        for _ in range(rng.randint(1, 8)):
            if b:
                i = rng.randrange(len(b))
                b[i] = rng.choice(b'{}[]",:0-9eE.\\ \x00\xff') if rng.random() < 0.7 else rng.randrange(256)
        return bytes(b)
    i = rng.randint(0, len(b))
    j = rng.randint(i, min(len(b), i + 200))
    return bytes(b[:i] + b[j:]) if rng.random() < 0.5 else bytes(b[:j] + b[i:j] + b[j:])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--per-file", type=int, default=12)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--levels", action="store_true", help="level seeds for level_fuzz")
    ap.add_argument("--botyard", help="a botyard binary that prints generated levels (--dump-level N)")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    sources = LEVEL_SOURCES if args.levels else SOURCES
    # The baked generated levels are a couple of hundred files of one form: the sample of them that --botyard
    # prints stands for them all.
    baked = ROOT / "content/levels/generated"
    inputs = [(str(p.relative_to(ROOT)).replace("/", "_")[: -len(".json")], p.read_bytes())
              for p in sorted(p for s in sources for p in (ROOT / s).rglob("*.json") if baked not in p.parents)]
    if args.botyard:
        for n in GENERATED:
            dumped = subprocess.run([args.botyard, "--dump-level", str(n)], check=True, capture_output=True).stdout
            inputs.append((f"generated_Level{n}", dumped))
    count = 0
    for stem, data in inputs:

        def write(tag, payload):
            nonlocal count
            (out / f"{stem}.{tag}.json").write_bytes(payload)
            count += 1

        write("orig", data)
        for n in (1, 2, 3):
            write(f"cut{n}", data[: len(data) * n // 4])
        for k in range(args.per_file):
            write(f"bytes{k}", mutate_bytes(data, rng))
        try:
            doc = json.loads(data)
        except ValueError:
            continue
        for k in range(args.per_file):
            write(f"json{k}", json.dumps(mutate_json(doc, rng)).encode())
    print(f"make_corpus: {count} inputs from {len(inputs)} files in {out}")


if __name__ == "__main__":
    main()
