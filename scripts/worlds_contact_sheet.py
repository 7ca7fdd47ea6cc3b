#!/usr/bin/env python3
"""One level per world as headless screenshots at phone size, joined into one PNG with each world's name.

    scripts/worlds_contact_sheet.py [--binary build/release/botyard] [--out docs/worlds/contact-sheet.png]

The worlds and their first levels come from content/data/worlds.json; each world's first level is played
headless (seed 7, a data folder of its own in which a level was already won, so play starts at once) and
shot a few seconds in, when the first robots are on the road. Needs Pillow (Debian: python3-pil).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    sys.exit("worlds_contact_sheet: needs Pillow (Debian: apt-get install python3-pil, then run it with /usr/bin/python3)")

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def shoot(binary, level, size, at, out):
    with tempfile.TemporaryDirectory() as data:
        with open(os.path.join(data, "settings.json"), "w") as f:
            json.dump({"LevelUp": 1}, f)
        run = subprocess.run([binary, "--headless", "--seed", "7", "--size", size, "--seconds", str(at + 0.2),
                              "--data-dir", data, "--level", str(level), "--screenshot", "%s@%s" % (out, at)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0 or not os.path.exists(out):
        sys.exit("worlds_contact_sheet: level %d: botyard exited %d: %s" % (level, run.returncode, run.stderr.strip()))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default=os.path.join(ROOT, "build/release/botyard"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs/worlds/contact-sheet.png"))
    ap.add_argument("--size", default="1080x1920", help="each screenshot, WxH")
    ap.add_argument("--at", type=float, default=3.0, help="game seconds into the level")
    ap.add_argument("--scale", type=float, default=1 / 3, help="each screenshot's scale on the sheet")
    args = ap.parse_args()

    with open(os.path.join(ROOT, "content/data/worlds.json")) as f:
        table = json.load(f)
    worlds = table["worlds"]
    repeat = table.get("repeatFrom", 0)
    font = ImageFont.truetype(os.path.join(ROOT, "content/fonts/DejaVuSans-Bold.ttf"), 26)
    small = ImageFont.truetype(os.path.join(ROOT, "content/fonts/DejaVuSans-Bold.ttf"), 18)
    tiles = []
    with tempfile.TemporaryDirectory() as shots:
        for i, world in enumerate(worlds):
            level = world["firstLevel"]
            last = worlds[i + 1]["firstLevel"] - 1 if i + 1 < len(worlds) else (repeat - 1 if repeat else None)
            shot = os.path.join(shots, "%d.png" % level)
            shoot(args.binary, level, args.size, args.at, shot)
            image = Image.open(shot).convert("RGB")
            image = image.resize((round(image.width * args.scale), round(image.height * args.scale)), Image.LANCZOS)
            span = "levels %d-%d" % (level, last) if last else "levels %d on" % level
            tiles.append((image, "%d  %s" % (i + 1, world["name"]), "%s, shown: level %d" % (span, level)))
    caption, gap = 64, 8
    width = sum(t[0].width for t in tiles) + gap * (len(tiles) + 1)
    height = max(t[0].height for t in tiles) + caption + gap
    sheet = Image.new("RGB", (width, height), (24, 26, 34))
    draw = ImageDraw.Draw(sheet)
    x = gap
    for image, title, line in tiles:
        draw.text((x + 4, 6), title, font=font, fill=(255, 255, 255))
        draw.text((x + 4, 38), line, font=small, fill=(190, 196, 210))
        sheet.paste(image, (x, caption))
        x += image.width + gap
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    sheet.save(args.out, optimize=True)
    print("worlds_contact_sheet: %d worlds in %s (%dx%d)" % (len(tiles), args.out, width, height))


if __name__ == "__main__":
    main()
