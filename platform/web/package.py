#!/usr/bin/env python3
"""The site of the browser build, as a host serves it: the program, its JavaScript, its content and the icons
under names that carry a hash of their bytes (botyard.HASH.js, .wasm, .data, icon-192.HASH.png ...), which a
browser may keep for good; the page, the web app manifest and the service worker under fixed names, which it
must ask for again (see scripts/serve-web). The page and the manifest are given the hashed names; the worker
is given the build's hash (of the page and the manifest, which name every other file) and the list of files
it keeps for offline play. Beside each file but the PNGs its brotli (.br) and gzip (.gz) forms, made once per
content.

    package.py --link DIR --page index.html --worker sw.js --icons DIR --out DIR
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess

THEME = "#1d2433"  # the page's background, as in its theme-color
PROGRAM = ("botyard.js", "botyard.wasm", "botyard.data")


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest(data)}{ext}"


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def compress(path):
    """path.br and path.gz beside path (made again only when missing or older than path)."""
    for ext, command in ((".br", ["brotli", "-q", "11", "-f", "-o"]), (".gz", None)):
        target = path + ext
        if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(path):
            continue
        if command:
            subprocess.run(command + [target + ".tmp", path], check=True)
        else:
            with open(target + ".tmp", "wb") as f:
                subprocess.run(["gzip", "-9", "-n", "-c", path], stdout=f, check=True)
        os.replace(target + ".tmp", target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("--link", "--page", "--worker", "--icons", "--out"):
        parser.add_argument(option, required=True)
    a = parser.parse_args()
    os.makedirs(a.out, exist_ok=True)

    names = {}  # plain name -> hashed name
    for name in PROGRAM:
        with open(os.path.join(a.link, name), "rb") as f:
            data = f.read()
        names[name] = hashed_name(name, data)
        if not os.path.exists(os.path.join(a.out, names[name])):
            write(os.path.join(a.out, names[name]), data)
    icons = []
    for name in sorted(os.listdir(a.icons)):
        if not name.endswith(".png"):
            continue
        with open(os.path.join(a.icons, name), "rb") as f:
            data = f.read()
        names[name] = hashed_name(name, data)
        write(os.path.join(a.out, names[name]), data)
        size = re.search(r"-(\d+)\.png$", name).group(1)
        icons.append({"src": names[name], "sizes": f"{size}x{size}", "type": "image/png",
                      "purpose": "maskable" if name.startswith("maskable") else "any"})
    if not any(i["sizes"] == "192x192" for i in icons) or not any(i["sizes"] == "512x512" for i in icons):
        raise SystemExit(f"package: no icons of 192 and 512 pixels in {a.icons}")

    manifest = json.dumps({
        "name": "Botyard", "short_name": "Botyard", "id": "./", "start_url": "./", "scope": "./",
        "display": "standalone", "orientation": "portrait", "background_color": THEME, "theme_color": THEME,
        "description": "Hook the robots, park them, match three.", "icons": icons}, indent=1).encode() + b"\n"

    with open(a.page, encoding="utf-8") as f:
        page = f.read()
    # The page names each file once, in quotes: 'botyard.wasm', "icon-192.png".
    for plain, hashed in names.items():
        quoted = re.compile(r"(['\"])" + re.escape(plain) + r"\1")
        if plain in PROGRAM and not quoted.search(page):
            raise SystemExit(f"package: {a.page} does not name {plain}")
        page = quoted.sub(lambda m: m.group(1) + hashed + m.group(1), page)
    page = page.encode()

    build = digest(page + manifest)
    files = ["./", "manifest.webmanifest"] + sorted(names.values())
    with open(a.worker, "rb") as f:
        worker = (f"// Made by platform/web/package.py: this build and what it keeps for offline play.\n"
                  f"const BUILD = '{build}';\nconst FILES = {json.dumps(files)};\n\n").encode() + f.read()

    write(os.path.join(a.out, "index.html"), page)
    write(os.path.join(a.out, "manifest.webmanifest"), manifest)
    write(os.path.join(a.out, "sw.js"), worker)
    write(os.path.join(a.out, "build.json"), json.dumps({"build": build, "files": names}, indent=1).encode() + b"\n")

    # Files of earlier builds go: the site is this build alone.
    keep = {"index.html", "manifest.webmanifest", "sw.js", "build.json"} | set(names.values())
    for name in os.listdir(a.out):
        path = os.path.join(a.out, name)
        base = name[:-3] if name.endswith((".br", ".gz")) else name
        if base not in keep or (base != name and base.endswith(".png")):
            if os.path.isdir(path):
                shutil.rmtree(path)
            else:
                os.remove(path)
    # PNGs are compressed already: their .br and .gz would be no smaller.
    for name in keep - {"build.json"}:
        if not name.endswith(".png"):
            compress(os.path.join(a.out, name))


if __name__ == "__main__":
    main()
