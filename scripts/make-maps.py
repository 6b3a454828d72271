#!/usr/bin/env python3
"""Writes the survival maps and the hunts played on them:

  assets/templates/Survival_Map/SM1..SM3    the three landscapes: ground (its heights kept
                                            once, the collider's, drawn through TerrainGround),
                                            sky, fog and sun, trees, rocks and water, the monsters' goal
                                            ("Monster_TargetPos"), the dead line, the lanes'
                                            spawn points and the ambient animals
  assets/scenes/game_survival, SM2, SM3     a survival hunt on each map (no clear): the map, the
                                            hunt every hunt scene shares (Hunt/Hunt, kept by
                                            hand: the cinematic camera, the hunt controller, the
                                            player's rig, the HUD and the music switch that
                                            mutes the menu music), and survival's own monster
                                            makers and ammunition drops

The maps carry no monster maker and no item maker of their own: the mission hunt plays the
same maps with each stage's layout (scripts/make-missions.py), so what comes at the player in
a mission stage is that stage's alone.
  assets/scenes/loading_tosurvival          the survival loading screen

  scripts/make-maps.py                write them, with the maps' movers and contacts (DeadLine, Spawner) and survival's makers
  scripts/make-maps.py --bare         without those: the shapes alone, for looking at them

The player stands at the origin looking along +z; each map's ground is flat around the firing
position and its monsters come from 150 m to 400 m out. How fast a map fills with monsters is
RHYTHM below: a good shot lasts minutes, a player who never fires a few tens of seconds."""
import json
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from scenefmt import dumps, output_folder  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"

# The monsters' list, in the order a maker's levels step through it (scripts/make-quarry.py).
ROSTER = ["Quarry/Imp", "Quarry/Hound", "Quarry/Ghoul", "Quarry/Orc", "Quarry/Troll", "Quarry/Golem",
          "Quarry/Cyclops"]

# Per maker: seconds between spawn attempts, seconds per level step, levels used and which
# spawn points it uses. The near maker keeps the pressure; the far one sends the big ones
# from the back. The item maker drops one ammunition box every `ammo` seconds.
RHYTHM = {
    "SM1": dict(makers=[dict(name="NearMaker", regen=9, stream=40, levels=7, points=[0, 1, 2]),
                        dict(name="FarMaker", regen=15, stream=55, levels=7, points=[3, 4])], ammo=12),
    "SM2": dict(makers=[dict(name="NearMaker", regen=8, stream=36, levels=7, points=[0, 1, 2]),
                        dict(name="FarMaker", regen=14, stream=50, levels=7, points=[3, 4])], ammo=12),
    "SM3": dict(makers=[dict(name="NearMaker", regen=7.5, stream=34, levels=7, points=[0, 1, 2]),
                        dict(name="FarMaker", regen=13, stream=45, levels=7, points=[3, 4])], ammo=11),
}

TERRAIN_ORIGIN = (-400.0, -200.0)  # x, z of the ground's first corner
TERRAIN_SIZE = 800.0
TERRAIN_CELLS = 100                # 8 m cells
DEAD_LINE_Z = 20.0
RAY_IGNORED = 2                    # layer the bullets' rays pass through
WATER = 4                          # the water layer


# ---------------------------------------------------------------- noise


class Noise:
    """Smooth value noise on a lattice, repeatable from its seed."""

    def __init__(self, seed):
        rng = random.Random(seed)
        self.n = 64
        self.v = [[rng.random() for _ in range(self.n)] for _ in range(self.n)]

    def __call__(self, x, z):
        x0, z0 = math.floor(x), math.floor(z)
        tx, tz = x - x0, z - z0
        tx, tz = tx * tx * (3 - 2 * tx), tz * tz * (3 - 2 * tz)

        def at(i, k):
            return self.v[i % self.n][k % self.n]
        a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx
        b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx
        return a + (b - a) * tz

    def fbm(self, x, z, octaves=3):
        total, amp, norm = 0.0, 1.0, 0.0
        for o in range(octaves):
            total += amp * self(x * 2 ** o + o * 17.3, z * 2 ** o + o * 9.1)
            norm += amp
            amp *= 0.5
        return total / norm


def smooth(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# ---------------------------------------------------------------- landscapes


def meadow_height(noise):
    def h(x, z):
        floor = 5.0 * noise.fbm(x / 80, z / 80) + 0.022 * max(0.0, z)   # the valley rises gently away
        side = smooth(150, 330, abs(x)) + smooth(470, 600, z)
        hills = 70 * min(1.0, side) * noise.fbm(x / 120 + 5, z / 120 + 5)
        lake = -5.0 * (1 - smooth(0, 40, math.hypot(x + 120, z - 110)))
        return (floor + hills + lake) * smooth(14, 45, math.hypot(x, z))
    return h


def canyon_height(noise):
    def h(x, z):
        floor = 1.2 * noise.fbm(x / 40, z / 40) + 0.012 * max(0.0, z)
        edge = 75 + 25 * noise(z / 90, 3.3)                  # the walls wander
        wall = smooth(edge, edge + 35, abs(x)) + smooth(500, 560, z)
        rise = 48 * min(1.0, wall) + 10 * min(1.0, wall) * noise.fbm(x / 50, z / 50)
        rise = math.floor(rise / 7) * 7 + (rise % 7) * 0.35     # sandstone terraces
        pool = -3.0 * (1 - smooth(0, 22, math.hypot(x - 45, z - 75)))
        return (floor + rise + pool) * smooth(14, 40, math.hypot(x, z))
    return h


def snow_height(noise):
    def h(x, z):
        floor = 5.0 * noise.fbm(x / 90, z / 90) + 0.02 * max(0.0, z)
        side = smooth(170, 340, abs(x)) + smooth(480, 600, z)
        peaks = 110 * min(1.0, side) * noise.fbm(x / 90 + 2, z / 90 + 7) ** 1.5
        lake = -4.0 * (1 - smooth(0, 45, math.hypot(x - 130, z - 160)))
        return (floor + peaks + lake) * smooth(14, 45, math.hypot(x, z))
    return h


MAPS = {
    "SM1": dict(
        title="Meadow and forest", seed=11, height=meadow_height,
        low=[0.28, 0.46, 0.18], high=[0.42, 0.44, 0.36],
        settings=dict(ambient=[0.42, 0.45, 0.5], fog=True, fogColor=[0.7, 0.78, 0.84], fogStart=160, fogEnd=1200,
                      skyTop=[0.2, 0.42, 0.8], skyHorizon=[0.76, 0.84, 0.92], skyBottom=[0.38, 0.42, 0.34]),
        sun=dict(rotation=[42, -35, 0], color=[1, 0.96, 0.88], intensity=1.1),
        water=dict(at=(-120, 110), radius=34, level=-2.0, color=[0.22, 0.42, 0.55]),
        trees="forest", rocks=[0.46, 0.45, 0.43],
        spawns=[(-45, 165), (60, 210), (-110, 235), (150, 330), (-60, 385)],
        grazer="Quarry/Stag", herd=(-230, 170), birds=(28, 45),
    ),
    "SM2": dict(
        title="Dry canyon", seed=23, height=canyon_height,
        low=[0.78, 0.58, 0.38], high=[0.62, 0.3, 0.18],
        settings=dict(ambient=[0.5, 0.44, 0.4], fog=True, fogColor=[0.88, 0.76, 0.62], fogStart=140, fogEnd=1000,
                      skyTop=[0.3, 0.5, 0.78], skyHorizon=[0.92, 0.84, 0.7], skyBottom=[0.62, 0.46, 0.32]),
        sun=dict(rotation=[55, 20, 0], color=[1, 0.92, 0.78], intensity=1.25),
        water=dict(at=(45, 75), radius=17, level=-1.2, color=[0.3, 0.42, 0.38]),
        trees="desert", rocks=[0.6, 0.38, 0.26],
        spawns=[(30, 160), (-35, 220), (15, 265), (-25, 340), (35, 395)],
        grazer="Quarry/Goat", herd=(-52, 120), birds=(62, 78),
    ),
    "SM3": dict(
        title="Snow at dusk", seed=37, height=snow_height,
        low=[0.86, 0.88, 0.93], high=[0.62, 0.64, 0.7],
        settings=dict(ambient=[0.42, 0.4, 0.52], fog=True, fogColor=[0.52, 0.48, 0.6], fogStart=110, fogEnd=900,
                      skyTop=[0.12, 0.14, 0.34], skyHorizon=[0.95, 0.6, 0.45], skyBottom=[0.4, 0.38, 0.48]),
        sun=dict(rotation=[9, 25, 0], color=[1, 0.62, 0.42], intensity=0.85),
        water=dict(at=(130, 160), radius=40, level=-1.6, color=[0.72, 0.82, 0.9]),
        trees="snow", rocks=[0.4, 0.4, 0.44],
        spawns=[(-40, 170), (55, 200), (-120, 250), (100, 320), (-30, 390)],
        grazer="Quarry/Hare", herd=(200, 120), birds=(30, 48),
    ),
}

SCENES = {"SM1": "game_survival", "SM2": "SM2", "SM3": "SM3"}


def rnd(v, digits=2):
    return [round(x, digits) for x in v]


def mesh(name, shape, pos, scale, color, rot=None, layer=None):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    o["position"] = rnd(pos)
    if rot:
        o["rotation"] = rnd(rot, 1)
    o["scale"] = rnd(scale)
    o["components"] = [{"type": "MeshRenderer", "mesh": shape, "material": {"color": rnd(color, 3)}}]
    return o


def terrain(m, h):
    n = TERRAIN_CELLS + 1
    x0, z0 = TERRAIN_ORIGIN
    cell = TERRAIN_SIZE / TERRAIN_CELLS
    grid = [h(x0 + ix * cell, z0 + iz * cell) for iz in range(n) for ix in range(n)]
    lo = min(grid)
    # The heights are kept once, the collider's; TerrainGround has the renderer draw them.
    return {"name": "Terrain", "position": [x0, round(lo, 3), z0], "components": [
        {"type": "TerrainRenderer", "lowColor": m["low"], "highColor": m["high"]},
        {"type": "TerrainCollider", "heightfield": {"size": [TERRAIN_SIZE, TERRAIN_SIZE], "resolution": n,
                                                    "heights": [round(g - lo, 3) for g in grid]}},
        {"type": "TerrainGround"}]}


def lanes(m):
    return [((x, z), (0.0, 0.0)) for x, z in m["spawns"]]


def near_lane(x, z, m, clearance):
    for (ax, az), (bx, bz) in lanes(m):
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        if math.hypot(x - (ax + t * dx), z - (az + t * dz)) < clearance:
            return True
    return False


def scatter(m, h, rng, count, rmin, rmax, clearance, inside=None):
    """Points on the ground away from the monsters' lanes, the firing position and the water."""
    wx, wz = m["water"]["at"]
    out = []
    tries = 0
    while len(out) < count and tries < count * 60:
        tries += 1
        x, z = rng.uniform(-390, 390), rng.uniform(-180, 590)
        r = math.hypot(x, z)
        if not rmin <= r <= rmax or near_lane(x, z, m, clearance):
            continue
        if math.hypot(x - wx, z - wz) < m["water"]["radius"] + 6 or (inside and not inside(x, z)):
            continue
        out.append((x, h(x, z), z))
    return out


def tree(kind, i, x, y, z, rng):
    s = rng.uniform(0.8, 1.35)
    if kind == "forest" and i % 3 == 0:  # a broad-leaved tree
        green = [0.2 + rng.uniform(-0.04, 0.06), 0.38 + rng.uniform(-0.06, 0.08), 0.14]
        return {"name": f"Oak{i}", "position": rnd([x, y, z]), "children": [
            mesh("Trunk", "cylinder", [0, 2.5 * s, 0], [0.7 * s, 2.5 * s, 0.7 * s], [0.33, 0.24, 0.15]),
            mesh("Crown", "sphere", [0, 7 * s, 0], [7 * s, 6 * s, 7 * s], green)]}
    if kind == "desert":
        if i % 2 == 0:
            return {"name": f"Cactus{i}", "position": rnd([x, y, z]), "children": [
                mesh("Stem", "capsule", [0, 2.2 * s, 0], [0.8 * s, 2.2 * s, 0.8 * s], [0.3, 0.45, 0.25]),
                mesh("Arm", "capsule", [0.9 * s, 2.6 * s, 0], [0.5 * s, 0.9 * s, 0.5 * s], [0.3, 0.45, 0.25])]}
        return {"name": f"DeadTree{i}", "position": rnd([x, y, z]), "children": [
            mesh("Trunk", "cylinder", [0, 2.4 * s, 0], [0.4 * s, 2.4 * s, 0.4 * s], [0.45, 0.38, 0.3]),
            mesh("Branch", "cylinder", [0.7 * s, 4.2 * s, 0], [0.2 * s, 1.2 * s, 0.2 * s], [0.45, 0.38, 0.3],
                 rot=[0, rng.uniform(0, 360), -40])]}
    green = [0.1, 0.26 + rng.uniform(-0.05, 0.08), 0.14] if kind == "forest" else [0.12, 0.24, 0.2]
    parts = [mesh("Trunk", "cylinder", [0, 1.5 * s, 0], [0.6 * s, 1.5 * s, 0.6 * s], [0.3, 0.2, 0.12]),
             mesh("Crown", "cone", [0, 7.5 * s, 0], [5 * s, 6.5 * s, 5 * s], green)]
    if kind == "snow":
        parts.append(mesh("Snow", "cone", [0, 11.2 * s, 0], [2.6 * s, 2.8 * s, 2.6 * s], [0.92, 0.94, 0.97]))
    return {"name": f"Pine{i}", "position": rnd([x, y, z]), "children": parts}


def rock(i, x, y, z, color, rng, snow):
    s = rng.uniform(1.2, 4.5)
    shade = rng.uniform(0.85, 1.1)
    o = mesh(f"Rock{i}", "sphere", [x, y + 0.15 * s, z], [s * 1.3, s * 0.8, s], [c * shade for c in color],
             rot=[0, rng.uniform(0, 360), rng.uniform(-10, 10)])
    if snow:
        o["children"] = [mesh("Cap", "sphere", [0, 0.28, 0], [0.92, 0.5, 0.92], [0.93, 0.95, 0.98])]
    return o


def scenery(m, h, rng):
    kids = [mesh("FiringPlatform", "box", [0, 0.25, 0], [6, 0.5, 4], [0.45, 0.34, 0.22]),
            mesh("Sandbags", "box", [0, 0.8, 1.6], [4, 0.6, 0.6], [0.55, 0.5, 0.36]),
            mesh("RoofPostL", "box", [-2.8, 1.6, -1.8], [0.2, 2.8, 0.2], [0.35, 0.25, 0.15]),
            mesh("RoofPostR", "box", [2.8, 1.6, -1.8], [0.2, 2.8, 0.2], [0.35, 0.25, 0.15]),
            mesh("Roof", "box", [0, 3.05, -0.6], [6.4, 0.15, 3.2], [0.3, 0.22, 0.14], rot=[-8, 0, 0])]
    kids[0]["components"].append({"type": "BoxCollider"})  # the ammunition boxes land on it
    w = m["water"]
    # The water's surface rises and falls a little, its clip run at a set speed (WaterAnimSpeed).
    surface = mesh("Surface", "cylinder", [0, 0, 0], [w["radius"] * 2, 0.05, w["radius"] * 2], w["color"], layer=WATER)
    ripple = {"name": "Ripple", "wrap": "loop", "length": 6, "tracks": [
        {"path": "Surface", "position": [{"t": 0, "v": [0, 0, 0]}, {"t": 3, "v": [0, 0.05, 0]}, {"t": 6, "v": [0, 0, 0]}]}]}
    kids.append({"name": "Water", "layer": WATER, "position": rnd([w["at"][0], w["level"], w["at"][1]]),
                 "components": [{"type": "Animation", "clip": "Ripple", "clips": [ripple]},
                                {"type": "WaterAnimSpeed", "speedMultiplier": 0.5}],
                 "children": [surface]})
    trees = scatter(m, h, rng, 75, 45, 560, 14)
    kids += [tree(m["trees"], i, x, y - 0.3, z, rng) for i, (x, y, z) in enumerate(trees)]
    shrub = {"forest": [0.22, 0.38, 0.16], "desert": [0.55, 0.5, 0.3], "snow": [0.9, 0.92, 0.96]}[m["trees"]]
    bushes = scatter(m, h, rng, 35, 22, 320, 6)
    for i, (x, y, z) in enumerate(bushes):  # shrubs, dry scrub or snowdrifts
        s = rng.uniform(0.9, 2.2)
        kids.append(mesh(f"Bush{i}", "sphere", [x, y + 0.2 * s, z], [s * 1.6, s * 0.9, s * 1.4],
                         [c * rng.uniform(0.85, 1.1) for c in shrub], rot=[0, rng.uniform(0, 360), 0]))
    rocks = scatter(m, h, rng, 30, 30, 520, 8)
    kids += [rock(i, x, y, z, m["rocks"], rng, m["trees"] == "snow") for i, (x, y, z) in enumerate(rocks)]
    if m["trees"] == "desert":  # mesas and pillars standing in the canyon
        pillars = scatter(m, h, rng, 8, 90, 480, 16, inside=lambda x, z: abs(x) < 70)
        for i, (x, y, z) in enumerate(pillars):
            s = rng.uniform(4, 8)
            kids.append(mesh(f"Pillar{i}", "cylinder", [x, y + s * 1.5, z], [s, s * 1.8, s * 0.9], m["rocks"],
                             rot=[0, rng.uniform(0, 360), 0]))
    decor = random.Random(m["seed"] + 99)  # its own draws: the rest of the map stays where it was
    # Far trees as billboards on the horizon, and tufts of grass about the firing position.
    if m["trees"] != "desert":
        far = scatter(m, h, decor, 40, 420, 650, 20)
        kids += [{"name": f"FarTree{i}", "template": "Decor/FarTree", "position": rnd([x, y - 0.5, z]),
                  "scale": rnd([s, s, s])} for i, (x, y, z), s in
                 ((i, p, decor.uniform(1.6, 2.6)) for i, p in enumerate(far))]
    if m["trees"] == "forest":
        tufts = scatter(m, h, decor, 40, 6, 60, 1.5)
        kids += [{"name": f"Grass{i}", "template": "Decor/Grass", "position": rnd([x, y, z])} for i, (x, y, z) in enumerate(tufts)]
    return {"name": "Scenery", "children": kids}


def ground(h, x, z, lift):
    return rnd([x, h(x, z) + lift, z])


def map_template(key, m, quarry):
    rng = random.Random(m["seed"])
    noise = Noise(m["seed"])
    h = m["height"](noise)
    sun = m["sun"]
    children = [
        {"name": "RenderSettings", "components": [dict(type="RenderSettings", **m["settings"])]},
        {"name": "Sun", "rotation": sun["rotation"],
         "components": [{"type": "Light", "kind": "directional", "color": sun["color"], "intensity": sun["intensity"]}]},
        terrain(m, h),
        scenery(m, h, rng),
        {"name": "Monster_TargetPos", "position": [0, 0.5, 0]},
        {"name": "HitSounds", "components": [{"type": "HitSoundBank"}]},
        dead_line(quarry, h),
        spawn_points(m, h),
    ]
    children += ambient(m, h, rng, quarry)
    return {"name": key, "children": children}


def dead_line(quarry, h):
    # A wall the monsters walk into, on a layer the bullets' rays pass through, standing from
    # below the lowest ground along it to well above the highest; drawn as red posts and a red
    # strip on the ground, past the lanes' ends on both sides.
    half = 80
    ground = [h(x, DEAD_LINE_Z) for x in range(-half, half + 1, 2)]
    bottom, top = min(ground) - 1, max(ground) + 6
    comps = [{"type": "BoxCollider", "center": [0, round((bottom + top) / 2, 2), 0],
              "size": [2 * half, round(top - bottom, 2), 1]}]
    if quarry:
        comps.append({"type": "DeadLine"})
    kids = []
    for i, x in enumerate(range(-half, half, 10)):
        y = (h(x, DEAD_LINE_Z) + h(x + 10, DEAD_LINE_Z)) / 2
        kids.append(mesh(f"Strip{i}", "box", [x + 5, y + 0.02, 0], [10, 0.2, 0.8], [0.8, 0.15, 0.1], layer=RAY_IGNORED))
    for i, x in enumerate(range(-60, 61, 10)):
        kids.append(mesh(f"Post{i}", "cylinder", [x, h(x, DEAD_LINE_Z) + 0.6, 0], [0.12, 0.6, 0.12], [0.85, 0.12, 0.08],
                         layer=RAY_IGNORED))
    return {"name": "DeadLine", "layer": RAY_IGNORED, "position": [0, 0, DEAD_LINE_Z], "components": comps,
            "children": kids}


def spawn_points(m, h):
    pts = []
    for i, (x, z) in enumerate(m["spawns"]):
        d = math.hypot(x, z)
        assert 150 <= d <= 400, f"spawn point {i} is {d:.0f} m out"
        pts.append({"name": f"Spawn{i}", "position": ground(h, x, z, 0.5)})
    return {"name": "SpawnPoints", "children": pts}


def makers(key, m, rhythm, quarry):
    out = []
    for mk in rhythm["makers"]:
        # Amid its spawn points and turned to the player: its monsters start facing the player.
        xs = [m["spawns"][p][0] for p in mk["points"]]
        zs = [m["spawns"][p][1] for p in mk["points"]]
        o = {"name": mk["name"], "position": rnd([sum(xs) / len(xs), 0, sum(zs) / len(zs)]), "rotation": [0, 180, 0]}
        if quarry:
            o["components"] = [{"type": "lookatplayer"}, {"type": "Monmaker", "pos_monmake": [f"{key}/SpawnPoints/Spawn{p}" for p in mk["points"]],
                                "monster": ROSTER, "pos_num": len(mk["points"]), "regen_time": mk["regen"],
                                "stream_time": mk["stream"], "monnumber": mk["levels"]}]
        out.append(o)
    return out


# Three drops on the firing platform, a step from where the player stands.
DROPS = [[-1.8, 1.2, 0.6], [1.8, 1.2, 0.6], [0, 1.2, -1.3]]


def drops(root, rhythm, quarry):
    """The item maker and its drop points; `root` is the path of names its object stands at."""
    points = [{"name": f"Drop{i}", "position": p} for i, p in enumerate(DROPS)]
    o = {"name": "ItemMaker", "children": points}
    if quarry:
        prefix = f"{root}/" if root else ""
        o["components"] = [{"type": "Item_Maker", "regen_time": rhythm["ammo"], "item_bullet": "Quarry/AmmoBox",
                            "pos_bullet": [f"{prefix}ItemMaker/Drop{i}" for i in range(3)]}]
    return o


def ambient(m, h, rng, quarry):
    hx, hz = m["herd"]
    herd = {"name": "Herd", "position": ground(h, hx, hz, 0)}
    if quarry:
        herd["components"] = [{"type": "Spawner", "Objectman": m["grazer"], "timeSpawn": 4.0, "enemyCount": 5, "radiun": 20}]
    else:  # standing where the spawner would keep them
        herd["children"] = [{"template": m["grazer"], "position": rnd([dx, h(hx + dx, hz + dz) - h(hx, hz) + 0.3, dz])}
                            for dx, dz in [(-8, 4), (5, -6), (12, 9)]]
    low, high = m["birds"]  # above whatever ground the wanderers' goals may take them over
    birds = [{"template": "Quarry/Crow", "position": [rng.uniform(-150, 150), rng.uniform(low, high), rng.uniform(60, 350)]}
             for _ in range(3)]
    for b in birds:
        b["position"] = rnd(b["position"])
    return [herd, {"name": "Birds", "children": birds}]


# ---------------------------------------------------------------- the scenes


def load(path):
    return json.loads(path.read_text(encoding="utf-8"))


def survival_scene(key, quarry):
    """The map, the hunt and survival's quarry: the makers stand in the scene and use the map's
    spawn points (paths from the map's root, which the scene names "SM1".."SM3")."""
    m = MAPS[key]
    rhythm = RHYTHM[key]
    return {"objects": [{"template": f"Survival_Map/{key}"}, {"template": "Hunt/Hunt"},
                        *makers(key, m, rhythm, quarry), drops("", rhythm, quarry)]}


def loading_screen():
    screen = load(ASSETS / "scenes" / "loading_tomission.json")
    for o in screen["objects"]:
        if o["name"] == "Loading":
            o["components"] = [{"type": "loading_sur", "nexttime": 1.5, "nextscene": "game_survival"}]
    return screen


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(data), encoding="utf-8")


def main(argv):
    quarry = "--bare" not in argv
    out = output_folder(argv)
    for key, m in MAPS.items():
        write(out / "templates" / "Survival_Map" / f"{key}.json", map_template(key, m, quarry))
        write(out / "scenes" / f"{SCENES[key]}.json", survival_scene(key, quarry))
    write(out / "scenes" / "loading_tosurvival.json", loading_screen())


if __name__ == "__main__":
    main(sys.argv[1:])
