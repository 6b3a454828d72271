#!/usr/bin/env python3
"""Draws the decoration sprites and writes the decoration templates and the top-down scene:
  assets/textures/Decor/{Grass,FarTree}.png, assets/textures/TopDown/{Ground,Tree,Rock,Bush,Hunter}.png
  assets/templates/Decor/{Grass,FarTree,Pond}.json   billboards and water for the maps
  assets/scenes/topdown.json                          the camp seen from above, a hunter to walk
Run it again after changing a sprite or the layout."""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pngfile  # noqa: E402
from scenefmt import dumps, output_folder  # noqa: E402


def png_rgba(width, height, pixel):
    """PNG of `pixel(x, y) -> (r, g, b, a)` floats 0..1, row 0 at the top."""
    rows = [bytes(max(0, min(255, round(c * 255))) for x in range(width) for c in pixel(x, y)) for y in range(height)]
    return pngfile.encode(width, height, rows, 4)


def noise(seed):
    rng = random.Random(seed)
    table = [rng.random() for _ in range(4096)]
    return lambda x, y: table[(x * 73 + y * 151) % 4096]


def grass_tuft(x, y, n=noise(1)):
    # Blades rising from the bottom edge, each a thin slanted stroke.
    u, v = x / 63, 1 - y / 63
    for i in range(9):
        root = 0.1 + 0.09 * i
        lean = (i % 3 - 1) * 0.18
        height = 0.55 + 0.4 * ((i * 37) % 10) / 10
        if v <= height:
            centre = root + lean * (v / height) ** 1.5
            width = 0.035 * (1 - v / height) + 0.008
            if abs(u - centre) < width:
                shade = 0.75 + 0.25 * v + 0.1 * n(x, y)
                return (0.25 * shade, 0.5 * shade, 0.16 * shade, 1)
    return (0, 0, 0, 0)


def far_tree(x, y, n=noise(2)):
    u, v = x / 63 - 0.5, 1 - y / 127
    if v < 0.2:
        return (0.3, 0.2, 0.12, 1) if abs(u) < 0.05 else (0, 0, 0, 0)
    # A fir: tiers narrowing toward the top.
    t = (v - 0.2) / 0.8
    tier = (t * 4) % 1
    half = (1 - t) * 0.45 * (0.7 + 0.3 * (1 - tier))
    if abs(u) < half:
        shade = 0.7 + 0.3 * (0.5 - u) + 0.1 * n(x, y)
        return (0.12 * shade, 0.32 * shade, 0.16 * shade, 1)
    return (0, 0, 0, 0)


def ground(x, y, n=noise(3)):
    g = 0.85 + 0.15 * n(x // 2, y // 2)
    return (0.33 * g, 0.52 * g, 0.24 * g, 1)


def blob(colour, outline, bumps, seed):
    rng = random.Random(seed)
    phases = [rng.random() * 6.28 for _ in range(bumps)]

    def pixel(x, y):
        u, v = x / 31.5 - 1, y / 31.5 - 1
        r, a = math.hypot(u, v), math.atan2(v, u)
        edge = 0.82 + 0.08 * sum(math.sin((k + 2) * a + p) for k, p in enumerate(phases)) / bumps
        if r > edge:
            return (0, 0, 0, 0)
        if r > edge - 0.1:
            return (*outline, 1)
        light = 1.1 - 0.35 * (u + v + 1) / 2  # lit from the upper left
        return (colour[0] * light, colour[1] * light, colour[2] * light, 1)
    return pixel


def hunter(x, y):
    u, v = x / 31.5 - 1, y / 31.5 - 1
    if math.hypot(u, v + 0.05) < 0.3:
        return (0.55, 0.4, 0.25, 1)  # hat brim seen from above
    if math.hypot(u, v + 0.05) < 0.36:
        return (0.3, 0.22, 0.14, 1)
    if abs(u) < 0.62 and -0.1 < v < 0.35:
        return (0.35, 0.42, 0.25, 1)  # shoulders in a green coat
    if 0.5 < u < 0.6 and -0.9 < v < 0.2:
        return (0.2, 0.15, 0.1, 1)    # the rifle, pointing up the screen
    return (0, 0, 0, 0)


def textures(out):
    sprites = {
        "Decor/Grass": (64, 64, grass_tuft), "Decor/FarTree": (64, 128, far_tree),
        "TopDown/Ground": (64, 64, ground), "TopDown/Tree": (64, 64, blob((0.2, 0.45, 0.2), (0.08, 0.2, 0.08), 5, 4)),
        "TopDown/Bush": (64, 64, blob((0.3, 0.55, 0.22), (0.12, 0.25, 0.1), 7, 5)),
        "TopDown/Rock": (64, 64, blob((0.55, 0.55, 0.52), (0.25, 0.25, 0.24), 3, 6)),
        "TopDown/Hunter": (64, 64, hunter),
    }
    for name, (w, h, pixel) in sprites.items():
        path = out / "textures" / (name + ".png")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png_rgba(w, h, pixel))


def sprite(texture, size, order=0):
    return {"type": "SpriteRenderer", "size": size, "sortingOrder": order,
            "material": {"texture": texture, "lit": False, "transparent": True}}


def decor_templates(out):
    grass = {"name": "Grass", "components": [{"type": "Billboard"}],
             "children": [{"name": "Tuft", "position": [0, 0.35, 0], "components": [sprite("Decor/Grass", [0.8, 0.7])]}]}
    tree = {"name": "FarTree", "components": [{"type": "Billboard"}],
            "children": [{"name": "Sprite", "position": [0, 5, 0], "components": [sprite("Decor/FarTree", [5, 10])]}]}
    # Water that breathes: a slow rise and fall of the surface, run at a set speed.
    ripple = {"name": "Ripple", "wrap": "loop", "length": 4, "tracks": [
        {"path": "Surface", "position": [{"t": 0, "v": [0, 0, 0]}, {"t": 2, "v": [0, 0.06, 0]}, {"t": 4, "v": [0, 0, 0]}]}]}
    pond = {"name": "Pond", "components": [
        {"type": "Animation", "clip": "Ripple", "clips": [ripple]}, {"type": "WaterAnimSpeed", "speedMultiplier": 0.6}],
        "children": [
            {"name": "Bank", "position": [0, -0.05, 0], "scale": [1.15, 1, 1.15],
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": {"color": [0.42, 0.36, 0.26]}}]},
            {"name": "Surface", "scale": [1, 0.02, 1], "components": [{"type": "MeshRenderer", "mesh": "cylinder",
             "material": {"color": [0.25, 0.45, 0.6, 0.8], "transparent": True}}]}]}
    for t in (grass, tree, pond):
        path = out / "templates/Decor" / (t["name"] + ".json")
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(dumps(t), encoding="utf-8")


def topdown_scene(out):
    rng = random.Random(7)
    objects = [
        {"name": "Settings", "components": [{"type": "RenderSettings", "ambient": [1, 1, 1], "fog": False,
                                              "skyTop": [0.2, 0.3, 0.2], "skyHorizon": [0.2, 0.3, 0.2], "skyBottom": [0.2, 0.3, 0.2]}]},
        {"name": "Maincam", "tag": "MainCamera", "position": [0, 0, -30],
         "components": [{"type": "Camera", "fieldOfView": 30, "nearClip": 1, "farClip": 100}]},
        {"name": "Ground", "position": [0, 0, 0.5], "components": [sprite("TopDown/Ground", [30, 17], -1000)]},
    ]
    props = [("Tree", 2.2), ("Tree", 2.6), ("Bush", 1.2), ("Rock", 1.0)]
    for i in range(34):
        kind, size = props[i % len(props)]
        x, y = rng.uniform(-13.5, 13.5), rng.uniform(-7.5, 7.5)
        if abs(x) < 2 and abs(y) < 2:
            continue  # leave the hunter's start clear
        s = size * rng.uniform(0.8, 1.2)
        objects.append({"name": f"{kind}{i}", "position": [round(x, 2), round(y, 2), 0],
                        "components": [sprite("TopDown/" + kind, [round(s, 2), round(s, 2)]),
                                       {"type": "SpriteSorter", "sortOrderOffset": round(-s / 2, 2)}]})
    objects.append({"name": "Hunter", "components": [
        sprite("TopDown/Hunter", [2, 2]),
        {"type": "Body2D", "mass": 0.1, "gravityScale": 0, "linearDrag": 10},
        {"type": "TopDownCharacter", "sortOrderOffset": 0.6}]})
    (out / "scenes").mkdir(parents=True, exist_ok=True)
    (out / "scenes/topdown.json").write_text(dumps({"objects": objects}), encoding="utf-8")


if __name__ == "__main__":
    out = output_folder(sys.argv[1:])
    textures(out)
    decor_templates(out)
    topdown_scene(out)
