#!/usr/bin/env python3
"""The browser's font: the game's TTF cut down to the glyphs it can show.

    font_subset.py CONTENT_DIR OUT_TTF

Kept: every character of the string table (every language), of the texts the content writes itself (titles,
numbers, marks, skin and world names), digits and ASCII punctuation, and what a name typed by a player may
need in the shipped languages: Basic Latin, Latin-1, Latin Extended-A and the basic Cyrillic block (Russian,
Ukrainian, Belarusian, Serbian, Bulgarian letters). Made with fontTools' subsetter (Debian: python3-fonttools);
the build stops when it is missing rather than ship the whole font.
"""
import json
import pathlib
import sys

try:
    from fontTools import subset
except ImportError:
    sys.exit("font_subset.py: fontTools is missing (Debian package python3-fonttools; scripts/bootstrap --web installs it)")

KEPT_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x400, 0x45F)]


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings_of(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_of(v)


def texts(content):
    for table in (content / "strings").glob("*.json"):
        yield from strings_of(json.loads(table.read_text(encoding="utf-8")))
    # What content writes as it stands: UiText and WorldText texts, skin and world names.
    for path in list((content / "scenes").glob("*.json")) + list((content / "templates").rglob("*.json")) + \
            list((content / "data").rglob("*.json")):
        def walk(node):
            if isinstance(node, dict):
                for key, v in node.items():
                    if key in ("text", "skinName", "name") and isinstance(v, str):
                        yield v
                    else:
                        yield from walk(v)
            elif isinstance(node, list):
                for v in node:
                    yield from walk(v)
        yield from walk(json.loads(path.read_text(encoding="utf-8")))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    content, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    kept = {c for lo, hi in KEPT_RANGES for c in range(lo, hi + 1)}
    shown = {ord(ch) for text in texts(content) for ch in text if ch not in "\n\t"}
    options = subset.Options()
    options.layout_features = ["*"]  # kerning and the rest, as the full font draws them
    options.name_IDs = ["*"]  # the licence and the font's names stay in it
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # a font editor's time stamps
    source = content / "fonts" / "DejaVuSans-Bold.ttf"
    font = subset.load_font(str(source), options)
    lacking = sorted(shown - set(font.getBestCmap()))
    if lacking:
        sys.exit("font_subset.py: the game's texts use characters its font lacks: " +
                 " ".join(f"U+{c:04X}" for c in lacking))
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(kept | shown))
    subsetter.subset(font)
    out.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(out), options)
    print(f"font_subset.py: {len(font.getBestCmap())} characters, {out.stat().st_size} bytes "
          f"(the whole font: {source.stat().st_size})")


if __name__ == "__main__":
    main()
