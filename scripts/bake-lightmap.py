#!/usr/bin/env python3
"""Bakes the hunters' camp map piece: writes the template assets/templates/Map/M001.json and
its lightmap assets/textures/LightMap/2.png (sun shadows and ambient occlusion on the camp's
floor), for the showcase scene's LightMap loader. Run it again after changing the camp.

The sun is the showcase's (pitch 45, yaw 35, colour 1 0.96 0.88 at 0.9, ambient 0.42 0.45 0.52);
the camp is placed unrotated, so shadows are cast in its own frame."""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pngfile  # noqa: E402
from scenefmt import dumps, output_folder  # noqa: E402

SIZE = 128          # lightmap texels per side
FLOOR = 20.0        # the floor plane is the engine's 10 m plane scaled by 2
AMBIENT = (0.42, 0.45, 0.52)
SUN = tuple(c * 0.9 for c in (1.0, 0.96, 0.88))
AO_REACH = 3.0      # metres within which nearby walls darken the floor


def sun_forward(pitch, yaw):
    p, y = math.radians(pitch), math.radians(yaw)
    return (math.sin(y) * math.cos(p), -math.sin(p), math.cos(y) * math.cos(p))


# (name, mesh, centre, size, colour): the camp's solids, axis-aligned boxes for the bake.
SOLIDS = [
    ("Hut", "box", (-4.5, 1.5, 3.5), (5.0, 3.0, 4.0), (0.45, 0.32, 0.2)),
    ("HutRoof", "box", (-4.5, 3.2, 3.5), (5.6, 0.4, 4.6), (0.3, 0.22, 0.15)),
    ("Crate1", "box", (4.0, 0.6, -3.0), (1.2, 1.2, 1.2), (0.6, 0.45, 0.25)),
    ("Crate2", "box", (5.3, 0.45, -2.2), (0.9, 0.9, 0.9), (0.58, 0.43, 0.24)),
    ("Crate3", "box", (4.3, 1.55, -2.9), (0.7, 0.7, 0.7), (0.62, 0.47, 0.27)),
    ("Rack", "box", (1.0, 1.0, 6.5), (3.0, 2.0, 0.3), (0.4, 0.3, 0.18)),
] + [(f"Post{i}", "cylinder", (8.5, 0.7, -8.0 + 2.0 * i), (0.25, 1.4, 0.25), (0.36, 0.27, 0.17)) for i in range(9)]


def hits(origin, direction, reach=1e9):
    """Whether a ray from `origin` meets a solid within `reach` (slab test)."""
    for _, _, c, s, _ in SOLIDS:
        near, far = 0.0, reach
        for k in range(3):
            lo, hi = c[k] - s[k] / 2, c[k] + s[k] / 2
            d = direction[k]
            if abs(d) < 1e-9:
                if origin[k] < lo or origin[k] > hi:
                    break
                continue
            t1, t2 = (lo - origin[k]) / d, (hi - origin[k]) / d
            if t1 > t2:
                t1, t2 = t2, t1
            near, far = max(near, t1), min(far, t2)
            if near > far:
                break
        else:
            return True
    return False


def hemisphere(count, rng):
    dirs = []
    for _ in range(count):
        u, v = rng.random(), rng.random()
        r, a = math.sqrt(u), 2 * math.pi * v  # cosine-weighted
        dirs.append((r * math.cos(a), math.sqrt(max(0.0, 1 - u)), r * math.sin(a)))
    return dirs


def bake():
    rng = random.Random(2)
    fwd = sun_forward(45, 35)
    to_sun = tuple(-c for c in fwd)
    up_dot = max(0.0, to_sun[1])
    # A slightly spread sun gives soft shadow edges.
    suns = [to_sun] + [tuple(c + rng.uniform(-0.03, 0.03) for c in to_sun) for _ in range(5)]
    skies = hemisphere(24, rng)
    rows = []
    for row in range(SIZE):
        v = (row + 0.5) / SIZE  # images load with PNG row 0 at v = 0
        line = bytearray()
        for col in range(SIZE):
            u = (col + 0.5) / SIZE
            p = ((u - 0.5) * FLOOR, 0.02, (v - 0.5) * FLOOR)
            lit = sum(0 if hits(p, d) else 1 for d in suns) / len(suns)
            open_sky = sum(0 if hits(p, d, AO_REACH) else 1 for d in skies) / len(skies)
            for k in range(3):
                value = AMBIENT[k] * (0.35 + 0.65 * open_sky) + SUN[k] * up_dot * lit
                line.append(max(0, min(255, round(value * 255))))
        rows.append(bytes(line))
    return rows


def template():
    children = [
        {"name": "Base", "position": [0, -0.5, 0], "scale": [FLOOR + 0.4, 1, FLOOR + 0.4],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": [0.5, 0.48, 0.44]}}]},
        # Baked: the floor shows the lightmap instead of live light.
        {"name": "Floor", "position": [0, 0.01, 0], "scale": [FLOOR / 10, 1, FLOOR / 10],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "lightmapIndex": 0,
                         "material": {"color": [0.78, 0.7, 0.52]}}]},
    ]
    for name, mesh, c, s, colour in SOLIDS:
        scale = list(s) if mesh == "box" else [s[0], s[1] / 2, s[2]]  # the cylinder mesh is 2 m tall
        children.append({"name": name, "position": list(c), "scale": scale,
                         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": {"color": list(colour)}}]})
    return {"name": "M001", "position": [124, 14.5, 58], "children": children}


def main(argv):
    out = output_folder(argv)
    for folder in ("templates/Map", "textures/LightMap"):
        (out / folder).mkdir(parents=True, exist_ok=True)
    (out / "templates/Map/M001.json").write_text(dumps(template()), encoding="utf-8")
    (out / "textures/LightMap/2.png").write_bytes(pngfile.encode(SIZE, SIZE, bake(), 3))


if __name__ == "__main__":
    main(sys.argv[1:])
