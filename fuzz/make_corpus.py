#!/usr/bin/env python3
"""Writes a corpus for content_fuzz: the shipped scene, template and level files, truncated and mutated.

    fuzz/make_corpus.py OUT_DIR [--per-file N] [--seed S]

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

ROOT = pathlib.Path(__file__).resolve().parent.parent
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
    args = ap.parse_args()
    rng = random.Random(args.seed)
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    files = sorted(p for s in SOURCES for p in (ROOT / s).rglob("*.json"))
    count = 0
    for f in files:
        data = f.read_bytes()
        stem = str(f.relative_to(ROOT)).replace("/", "_")[: -len(".json")]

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
    print(f"make_corpus: {count} inputs from {len(files)} files in {out}")


if __name__ == "__main__":
    main()
