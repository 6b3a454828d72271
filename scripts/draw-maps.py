#!/usr/bin/env python3
"""Draws the picture of each survival map for its panel on the map selection:

  assets/textures/Survival/SM1..SM3.png     the map as the player first sees it from the firing
                                            position: its ground, water and trees under its sky
                                            and fog, read from assets/templates/Survival_Map

A small renderer of our own: each column of the picture marches out over the ground's height
grid from the eye and fills what rises above what is already drawn (nearer first), then the
trees are drawn as flat shapes, far to near, where they stand in front of the ground. Every
number is rounded the same way on every run, so the same map gives the same bytes. Run it again
after make-maps.py."""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pngfile import encode  # noqa: E402
from scenefmt import output_folder  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
WIDTH, HEIGHT = 512, 144          # the panel's picture is 640 x 180
EYE = (0.0, 2.15, 0.0)            # the player's eye on the firing platform
FOV = math.radians(60)            # across the picture
HORIZON = 0.62                    # share of the picture above the horizon
FAR = 900.0


class Ground:
    """The map's terrain: its height grid, read back bilinearly."""

    def __init__(self, terrain):
        self.x0, self.y0, self.z0 = terrain["position"]
        field = next(c for c in terrain["components"] if c["type"] == "TerrainCollider")["heightfield"]
        look = next(c for c in terrain["components"] if c["type"] == "TerrainRenderer")
        self.low, self.high = look["lowColor"], look["highColor"]
        self.n = field["resolution"]
        self.cell = field["size"][0] / (self.n - 1)
        self.h = field["heights"]
        self.top = max(self.h)

    def height(self, x, z):
        gx = min(max((x - self.x0) / self.cell, 0.0), self.n - 1.001)
        gz = min(max((z - self.z0) / self.cell, 0.0), self.n - 1.001)
        ix, iz = int(gx), int(gz)
        tx, tz = gx - ix, gz - iz
        at = lambda i, k: self.h[k * self.n + i]
        a = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * tx
        b = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * tx
        return self.y0 + a + (b - a) * tz

    def colour(self, x, z, y):
        t = min(1.0, max(0.0, (y - self.y0) / max(self.top, 1.0)))
        base = mix(self.low, self.high, t)
        # Light from the left and above: slopes facing it are brighter.
        slope = (self.height(x - 2, z) - self.height(x + 2, z)) * 0.06 + (self.height(x, z - 2) - self.height(x, z + 2)) * 0.04
        return [c * min(1.25, max(0.7, 1.0 + slope)) for c in base]


def mix(a, b, t):
    return [p + (q - p) * t for p, q in zip(a, b)]


def find(children, name):
    return next((c for c in children if c.get("name") == name), None)


class Picture:
    def __init__(self, settings):
        self.settings = settings
        self.rgb = [[[0.0, 0.0, 0.0] for _ in range(WIDTH)] for _ in range(HEIGHT)]
        self.depth = [[FAR * 10] * WIDTH for _ in range(HEIGHT)]
        self.focal = (WIDTH / 2) / math.tan(FOV / 2)
        self.horizon = HEIGHT * HORIZON

    def fogged(self, colour, distance):
        s = self.settings
        if not s.get("fog"):
            return colour
        t = min(1.0, max(0.0, (distance - s["fogStart"]) / (s["fogEnd"] - s["fogStart"])))
        return mix(colour, s["fogColor"], t)

    def sky(self):
        s = self.settings
        for row in range(HEIGHT):
            t = min(1.0, max(0.0, (self.horizon - row) / self.horizon))
            colour = mix(s["skyHorizon"], s["skyTop"], t) if row < self.horizon else s["skyHorizon"]
            for col in range(WIDTH):
                self.rgb[row][col] = list(colour)

    def row_of(self, y, distance):
        return self.horizon - (y - EYE[1]) / distance * self.focal

    def ground(self, ground, water):
        for col in range(WIDTH):
            angle = (col + 0.5 - WIDTH / 2) / self.focal
            dx, dz = math.sin(math.atan(angle)), math.cos(math.atan(angle))
            lowest = HEIGHT  # rows from here down are drawn
            d = 2.0
            while d < FAR and lowest > 0:
                x, z = EYE[0] + dx * d, EYE[2] + dz * d
                y = ground.height(x, z)
                colour = None
                if water and math.hypot(x - water[0], z - water[1]) < water[2] and y < water[3]:
                    y, colour = water[3], water[4]
                row = max(0, int(math.floor(self.row_of(y, d))))
                if row < lowest:
                    colour = self.fogged(colour or ground.colour(x, z, y), d)
                    for r in range(row, lowest):
                        self.rgb[r][col] = colour
                        self.depth[r][col] = d
                    lowest = row
                d += 0.4 + d * 0.012

    def shape(self, kind, centre, half, colour):
        """A cone (point up) or an ellipse standing at `centre`, `half` its half width and height."""
        x, y, z = centre
        if z < 3:
            return
        d = math.hypot(x, z)
        col = WIDTH / 2 + x / z * self.focal
        w, h = half[0] / z * self.focal, half[1] / z * self.focal
        mid = self.row_of(y, z)
        top, bottom = int(mid - h), int(mid + h) + 1
        colour = self.fogged(colour, d)
        for r in range(max(0, top), min(HEIGHT, bottom)):
            v = (r + 0.5 - mid) / max(h, 0.01)  # -1 top, 1 bottom
            span = w * (v + 1) / 2 if kind == "cone" else w * math.sqrt(max(0.0, 1 - v * v))
            for c in range(max(0, int(col - span)), min(WIDTH, int(col + span) + 1)):
                if d < self.depth[r][c]:
                    self.rgb[r][c] = colour
                    self.depth[r][c] = d

    def png(self):
        rows = [bytes(max(0, min(255, int(round(v * 255)))) for px in line for v in px) for line in self.rgb]
        return encode(WIDTH, HEIGHT, rows, 3)


SHAPES = {"cone": "cone", "sphere": "ellipse", "capsule": "ellipse", "cylinder": "ellipse", "box": "ellipse"}


def plants(scenery):
    """(x, y, z, kind, half width, half height, colour) of each tree part, far to near."""
    parts = []
    for o in scenery["children"]:
        if not any(o["name"].startswith(p) for p in ("Pine", "Oak", "Cactus", "DeadTree")):
            continue
        ox, oy, oz = o["position"]
        for child in o.get("children", []):
            mesh = child["components"][0]
            cx, cy, cz = child["position"]
            sx, sy, _ = child["scale"]
            tall = sy if mesh["mesh"] in ("cylinder", "capsule") else sy / 2
            parts.append((ox + cx, oy + cy, oz + cz, SHAPES[mesh["mesh"]], sx / 2, tall, mesh["material"]["color"]))
    parts.sort(key=lambda p: -(p[0] ** 2 + p[2] ** 2))
    return parts


def draw(template):
    children = template["children"]
    settings = next(c for c in find(children, "RenderSettings")["components"] if c["type"] == "RenderSettings")
    ground = Ground(find(children, "Terrain"))
    scenery = find(children, "Scenery")
    pond = find(scenery["children"], "Water")
    surface = pond["children"][0] if pond else None
    water = (pond["position"][0], pond["position"][2], surface["scale"][0] / 2, pond["position"][1],
             surface["components"][0]["material"]["color"]) if pond else None
    picture = Picture(settings)
    picture.sky()
    picture.ground(ground, water)
    for x, y, z, kind, w, h, colour in plants(scenery):
        picture.shape(kind, (x - EYE[0], y, z - EYE[2]), (w, h), colour)
    return picture.png()


def main(argv):
    out = output_folder(argv)
    for key in ("SM1", "SM2", "SM3"):
        template = json.loads((ASSETS / "templates" / "Survival_Map" / f"{key}.json").read_text(encoding="utf-8"))
        path = out / "textures" / "Survival" / f"{key}.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(draw(template))


if __name__ == "__main__":
    main(sys.argv[1:])
