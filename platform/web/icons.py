#!/usr/bin/env python3
"""The page's icons, drawn by the game's own renderer: a robot caught by the hook, taken from the robot and rig
templates of the content (their models alone, none of their behaviour), rendered headless by the desktop
`botyard` into PNGs at 192 and 512 pixels, each as a plain icon and as a maskable one (the art inside the
middle 80 % that a launcher's mask keeps, the background to the edges).

    icons.py BOTYARD CONTENT_DIR OUT_DIR     writes OUT_DIR/icon-{192,512}.png, maskable-{192,512}.png
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SIZES = (192, 512)
BACKGROUND = [0.96, 0.77, 0.26, 1]  # the page's loading bar yellow; the page itself is the theme's dark blue


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def model(content, template, part):
    """The node `part` of a template, its renderers and transforms only."""
    with open(os.path.join(content, "templates", template), encoding="utf-8") as f:
        node = find(json.load(f), part)
    if node is None:
        raise SystemExit(f"icons: no {part} in templates/{template}")

    def bare(n):
        out = {k: v for k, v in n.items() if k in ("name", "position", "rotation", "scale")}
        out["components"] = [c for c in n.get("components", []) if c.get("type") == "MeshRenderer"]
        out["children"] = [bare(c) for c in n.get("children", [])]
        return out

    return bare(node)


def scene(content, distance):
    robot = model(content, "robots/RobotBlue.json", "Model")
    robot.update({"name": "Robot", "position": [0, 0, 0], "rotation": [0, 200, 0]})
    hook = model(content, "rig/Rig.json", "Hook")
    hook.update({"position": [0, 1.5, 0], "rotation": [90, 0, 0], "scale": [1.5, 1.5, 1.5]})
    rope = {"name": "Rope", "position": [0, 3.4, 0], "scale": [0.05, 1.4, 0.05],
            "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [[0.25, 0.2, 0.18, 1]]}]}
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.1, -distance], "rotation": [10, 0, 0],
              "components": [{"type": "Camera", "fieldOfView": 40, "clearColor": BACKGROUND}]}
    light = {"name": "Sun", "rotation": [40, 20, 0], "components": [{"type": "Light", "intensity": 1.1}]}
    return {"objects": [camera, light, robot, hook, rope]}


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    botyard, content, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="botyard-icons-") as work:
        # The content as it is, with the icon's scene beside its own.
        folder = os.path.join(work, "content")
        os.mkdir(folder)
        for name in os.listdir(content):
            if name != "scenes":
                os.symlink(os.path.abspath(os.path.join(content, name)), os.path.join(folder, name))
        os.mkdir(os.path.join(folder, "scenes"))
        # The maskable icon's art sits further off, inside the circle a launcher's mask keeps.
        for kind, distance in (("icon", 5.0), ("maskable", 6.6)):
            with open(os.path.join(folder, "scenes", kind + ".json"), "w", encoding="utf-8") as f:
                json.dump(scene(content, distance), f)
            for size in SIZES:
                target = os.path.join(out, f"{kind}-{size}.png")
                shot = os.path.join(work, f"{kind}-{size}.png")
                run = subprocess.run([botyard, "--headless", "--content", folder, "--scene", kind,
                                      "--size", f"{size}x{size}", "--frames", "3", "--screenshot", shot + "@0"],
                                     capture_output=True, text=True)
                if run.returncode != 0 or not os.path.exists(shot):
                    raise SystemExit(f"icons: {botyard} drew no {kind} icon ({run.returncode}):\n{run.stderr}")
                shutil.move(shot, target)


if __name__ == "__main__":
    main()
