#!/usr/bin/env python3
"""Writes the quarry of the survival maps into assets/templates/Quarry/:

  - the monster roster, in the order a monster maker's levels step through it, from small
    and quick to large and slow (ROSTER below), each with its dead body that flies apart;
  - the ambient animals, which never end a hunt: grazers (tag "Animal") kept alive by a map's
    spawner and birds (tag "Bird") that wander overhead;
  - the ammunition box that the item makers drop.

  scripts/make-quarry.py                write them, with their movers and pickup marks (Monster_Follow, Enemy, item_bullet)
  scripts/make-quarry.py --bare         without those: the shapes alone, for looking at them

Everything is built from primitives: a body is a handful of numbers below. Units are metres;
a template's origin is at its feet, facing +z. Limbs hang from pivots (Hip*, Shoulder*) so the
walk clip swings them from the joint, and a hit that leaves them alive makes them flinch
(HitFlinch); the dead body repeats the living one's part names level
by level, so each part takes over its living pose before it is thrown."""
import copy
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from scenefmt import dumps, output_folder  # noqa: E402

FRAME_RATE = 60  # a mover's `speed` is metres per second times this: it is scaled by the frame time

# The roster. walk: metres per second; stride: metres covered by one full cycle of both legs. Hit points are
# sized against the first rifle (100 a body hit, 200 a head hit) and the best ones.
ROSTER = [
    dict(name="Imp", kind="biped", height=1.1, width=0.42, walk=6.5, stride=2.2, hp=100, gold=10,
         skin=[0.72, 0.16, 0.12], dark=[0.35, 0.08, 0.07], accent=[0.95, 0.85, 0.3], head=0.36, extras=["horns", "tail"]),
    dict(name="Hound", kind="quadruped", height=1.15, width=0.5, length=1.7, walk=6.0, stride=2.4, hp=150, gold=15,
         skin=[0.2, 0.18, 0.17], dark=[0.1, 0.09, 0.09], accent=[1.0, 0.45, 0.1], head=0.42, extras=["ears", "tail", "eyes"]),
    dict(name="Ghoul", kind="biped", height=1.9, width=0.5, walk=4.6, stride=2.3, hp=200, gold=25, hunch=14,
         skin=[0.62, 0.66, 0.58], dark=[0.3, 0.32, 0.3], accent=[0.55, 0.95, 0.45], head=0.34, long_arms=True,
         extras=["eyes"]),
    dict(name="Orc", kind="biped", height=2.3, width=0.8, walk=3.6, stride=2.6, hp=300, gold=40,
         skin=[0.3, 0.5, 0.22], dark=[0.32, 0.22, 0.14], accent=[0.9, 0.88, 0.78], head=0.45, extras=["tusks", "pads"]),
    dict(name="Troll", kind="biped", height=3.2, width=1.15, walk=2.7, stride=3.0, hp=450, gold=70, hunch=20,
         skin=[0.36, 0.45, 0.58], dark=[0.22, 0.26, 0.32], accent=[0.8, 0.75, 0.65], head=0.55, long_arms=True,
         extras=["nose", "ears"]),
    dict(name="Golem", kind="biped", height=4.2, width=1.7, walk=2.0, stride=3.2, hp=700, gold=110, blocky=True,
         skin=[0.5, 0.47, 0.42], dark=[0.33, 0.3, 0.27], accent=[0.3, 0.85, 1.0], head=0.8, extras=["eyes", "pads"]),
    dict(name="Cyclops", kind="biped", height=6.0, width=2.0, walk=1.5, stride=4.2, hp=1000, gold=180,
         skin=[0.78, 0.6, 0.45], dark=[0.45, 0.3, 0.18], accent=[0.95, 0.95, 0.9], head=1.1,
         extras=["eye", "belt", "horn"]),
]

# Ambient animals: grazers (kept alive by a spawner, standing where they land) and birds.
GRAZERS = [
    dict(name="Stag", height=1.5, width=0.45, length=1.5, hp=100, gold=5, skin=[0.55, 0.38, 0.22],
         dark=[0.35, 0.25, 0.15], accent=[0.85, 0.8, 0.7], head=0.34, extras=["antlers", "tail"]),
    dict(name="Goat", height=1.0, width=0.35, length=1.0, hp=60, gold=4, skin=[0.72, 0.62, 0.48],
         dark=[0.3, 0.26, 0.22], accent=[0.25, 0.22, 0.2], head=0.28, extras=["goathorns", "tail"]),
    dict(name="Hare", height=0.45, width=0.22, length=0.5, hp=30, gold=3, skin=[0.93, 0.93, 0.95],
         dark=[0.7, 0.7, 0.74], accent=[0.2, 0.2, 0.22], head=0.16, extras=["longears", "tail"]),
]
BIRDS = [dict(name="Crow", span=1.2, hp=20, gold=2, skin=[0.1, 0.1, 0.12], accent=[0.85, 0.65, 0.2], speed=9)]

ANIMAL_TAG = "Animal"  # grazers: a spawner keeps a herd of them
BIRD_TAG = "Bird"      # wanderers overhead, counted by no spawner


def mat(color):
    return {"color": [round(c, 3) for c in color]}


def darker(color, f=0.7):
    return [round(c * f, 3) for c in color]


def mesh(name, shape, pos, scale, color, rot=None, children=None):
    o = {"name": name, "position": rnd(pos), "scale": rnd(scale),
         "components": [{"type": "MeshRenderer", "mesh": shape, "material": mat(color)}]}
    if rot:
        o["rotation"] = rot
    if children:
        o["children"] = children
    return o


def pivot(name, pos, children):
    return {"name": name, "position": rnd(pos), "children": children}


def rnd(v):
    return [round(x, 3) for x in v]


# ---------------------------------------------------------------- bodies


def head_extras(g):
    """Parts that sit on the head, in head units (the head is a unit sphere scaled to size)."""
    out = []
    a = g["accent"]
    for e in g["extras"]:
        if e == "horns":
            out += [mesh("HornL", "cone", [-0.28, 0.45, 0], [0.14, 0.35, 0.14], a, [0, 0, 25]),
                    mesh("HornR", "cone", [0.28, 0.45, 0], [0.14, 0.35, 0.14], a, [0, 0, -25])]
        elif e == "horn":
            out.append(mesh("Horn", "cone", [0, 0.55, 0.05], [0.12, 0.3, 0.12], g["dark"]))
        elif e == "eyes":
            out += [mesh("EyeL", "sphere", [-0.2, 0.1, 0.42], [0.14, 0.14, 0.08], a),
                    mesh("EyeR", "sphere", [0.2, 0.1, 0.42], [0.14, 0.14, 0.08], a)]
        elif e == "eye":
            out.append(mesh("Eye", "sphere", [0, 0.12, 0.44], [0.36, 0.3, 0.14], a,
                            children=[mesh("Pupil", "sphere", [0, 0, 0.45], [0.45, 0.5, 0.4], [0.1, 0.1, 0.1])]))
        elif e == "tusks":
            out += [mesh("TuskL", "cone", [-0.18, -0.22, 0.42], [0.07, 0.16, 0.07], a, [-20, 0, 0]),
                    mesh("TuskR", "cone", [0.18, -0.22, 0.42], [0.07, 0.16, 0.07], a, [-20, 0, 0])]
        elif e == "nose":
            out.append(mesh("Nose", "sphere", [0, -0.05, 0.5], [0.28, 0.24, 0.3], g["skin"]))
        elif e == "ears":
            out += [mesh("EarL", "cone", [-0.32, 0.42, -0.05], [0.12, 0.22, 0.08], g["dark"], [0, 0, 30]),
                    mesh("EarR", "cone", [0.32, 0.42, -0.05], [0.12, 0.22, 0.08], g["dark"], [0, 0, -30])]
        elif e == "longears":
            out += [mesh("EarL", "capsule", [-0.15, 0.8, -0.1], [0.14, 0.45, 0.06], g["skin"], [0, 0, 8]),
                    mesh("EarR", "capsule", [0.15, 0.8, -0.1], [0.14, 0.45, 0.06], g["skin"], [0, 0, -8])]
        elif e == "antlers":
            tine = g["accent"]
            out += [mesh("AntlerL", "cylinder", [-0.3, 0.9, -0.1], [0.06, 0.5, 0.06], tine, [0, 0, 25]),
                    mesh("AntlerR", "cylinder", [0.3, 0.9, -0.1], [0.06, 0.5, 0.06], tine, [0, 0, -25])]
        elif e == "goathorns":
            out += [mesh("HornL", "cone", [-0.2, 0.5, -0.2], [0.1, 0.35, 0.1], g["accent"], [-40, 0, 10]),
                    mesh("HornR", "cone", [0.2, 0.5, -0.2], [0.1, 0.35, 0.1], g["accent"], [-40, 0, -10])]
    return out


def biped(g):
    """A living biped: torso "Root", "Head", legs under Hip*, arms under Shoulder*."""
    h, w = g["height"], g["width"]
    leg = h * 0.44
    torso = h * 0.34
    hip_y = leg
    shoulder_y = hip_y + torso * 0.92
    hr = g["head"] / 2
    head_y = hip_y + torso + hr * 0.85
    hunch = g.get("hunch", 0)
    head_z = h * 0.04 + (hunch / 90) * hr * 1.5
    limb = w * 0.32
    arm = h * (0.44 if g.get("long_arms") else 0.34)
    shape = "box" if g.get("blocky") else "capsule"
    tall = 1 if shape == "box" else 0.5  # a box is 1 tall, a capsule 2
    torso_part = mesh("Root", "box" if g.get("blocky") else "capsule", [0, hip_y + torso / 2, 0],
                      [w, torso / 2 if shape == "capsule" else torso, w * 0.6], g["skin"], [hunch, 0, 0])
    extras = []
    if "pads" in g["extras"]:
        extras += [mesh("PadL", "sphere", [-0.45, 0.4, 0], [0.4, 0.25, 0.8], g["dark"]),
                   mesh("PadR", "sphere", [0.45, 0.4, 0], [0.4, 0.25, 0.8], g["dark"])]
    if "belt" in g["extras"]:
        extras.append(mesh("Belt", "box", [0, -0.42, 0], [1.05, 0.16, 1.05], g["dark"]))
    if extras:
        torso_part["children"] = extras
    parts = [torso_part,
             mesh("Head", "box" if g.get("blocky") else "sphere", [0, head_y, head_z], [2 * hr] * 3, g["skin"],
                  children=head_extras(g) or None)]
    for side, s in (("L", -1), ("R", 1)):
        parts.append(pivot("Hip" + side, [s * w * 0.25, hip_y, 0],
                           [mesh("Leg" + side, shape, [0, -leg / 2, 0], [limb, leg * tall, limb], g["dark"])]))
    for side, s in (("L", -1), ("R", 1)):
        parts.append(pivot("Shoulder" + side, [s * (w / 2 + limb * 0.4), shoulder_y, 0],
                           [mesh("Arm" + side, shape, [0, -arm / 2, 0], [limb * 0.85, arm * tall, limb * 0.85], g["skin"])]))
    if "tail" in g["extras"]:
        parts.append(mesh("Tail", "cylinder", [0, hip_y * 0.9, -w * 0.45], [0.05, h * 0.2, 0.05], g["dark"], [-50, 0, 0]))
    return parts, dict(center=[0, (hip_y + torso) / 2, 0], height=hip_y + torso, radius=w * 0.5, direction=1,
                       head=[0, head_y, head_z])


def quadruped(g):
    """A living four-legged body: "Root" along z, "Head" ahead of it, four legs under Hip*."""
    h, w, length = g["height"], g["width"], g["length"]
    leg = h * 0.5
    body_y = leg + w * 0.35
    hr = g["head"] / 2
    head_y = body_y + h * 0.3
    head_z = length / 2 + hr * 0.6
    parts = [mesh("Root", "capsule", [0, body_y, 0], [w, length / 2, w * 0.95], g["skin"], [90, 0, 0]),
             mesh("Neck", "cylinder", [0, (body_y + head_y) / 2, length / 2 - hr * 0.2],
                  [w * 0.45, h * 0.2, w * 0.45], g["skin"], [35, 0, 0]),
             mesh("Head", "sphere", [0, head_y, head_z], [2 * hr, 2 * hr, 2 * hr * 1.3], g["skin"],
                  children=head_extras(g) or None)]
    limb = w * 0.28
    for name, sx, sz in (("FL", -1, 1), ("FR", 1, 1), ("BL", -1, -1), ("BR", 1, -1)):
        parts.append(pivot("Hip" + name, [sx * w * 0.32, leg + limb, sz * length * 0.36],
                           [mesh("Leg" + name, "cylinder", [0, -leg / 2 - limb / 2, 0], [limb, leg / 2 + limb / 2, limb],
                                 g["dark"])]))
    if "tail" in g["extras"]:
        parts.append(mesh("Tail", "cylinder", [0, body_y + w * 0.2, -length * 0.55], [0.06, length * 0.18, 0.06],
                          g["dark"], [-60, 0, 0]))
    # One capsule along the body from the feet to the back, so the animal stands on it.
    r = (body_y + w * 0.5) / 2
    return parts, dict(center=[0, r, 0], height=length + r, radius=r, direction=2, head=[0, head_y, head_z])


def bird(g):
    s, c = g["span"], g["skin"]
    parts = [mesh("Root", "capsule", [0, 0, 0], [s * 0.16, s * 0.22, s * 0.16], c, [90, 0, 0]),
             mesh("Head", "sphere", [0, s * 0.05, s * 0.25], [s * 0.16] * 3, c,
                  children=[mesh("Beak", "cone", [0, 0, 0.6], [0.25, 0.5, 0.25], g["accent"], [90, 0, 0])])]
    for side, sx in (("L", -1), ("R", 1)):
        parts.append(pivot("Wing" + side, [sx * s * 0.06, s * 0.03, 0],
                           [mesh("Feathers" + side, "box", [sx * s * 0.25, 0, 0], [s * 0.5, s * 0.02, s * 0.22], c)]))
    return parts


# ---------------------------------------------------------------- clips


def walk_clip(g, legs):
    """One full step cycle: legs (and arms against them) swing from their joints, the torso bobs."""
    period = round(g["stride"] / g["walk"], 3) if "walk" in g else 1.0
    swing = 28 if legs == "biped" else 24
    half, q = period / 2, period / 4

    def swing_track(path, sign, amount=swing):
        return {"path": path, "rotation": [{"t": 0, "v": [sign * amount, 0, 0]}, {"t": round(half, 3), "v": [-sign * amount, 0, 0]},
                                          {"t": period, "v": [sign * amount, 0, 0]}]}
    tracks = []
    if legs == "biped":
        tracks += [swing_track("HipL", 1), swing_track("HipR", -1), swing_track("ShoulderL", -1, 22),
                   swing_track("ShoulderR", 1, 22)]
    else:
        tracks += [swing_track("HipFL", 1), swing_track("HipBR", 1), swing_track("HipFR", -1), swing_track("HipBL", -1)]
    return {"name": "Walk", "wrap": "loop", "length": period, "tracks": tracks}


def graze_clip(g, head_y, head_z):
    down = [0, round(head_y * 0.55, 3), round(head_z * 1.05, 3)]
    up = [0, round(head_y, 3), round(head_z, 3)]
    return {"name": "Graze", "wrap": "loop", "length": 6,
            "tracks": [{"path": "Head", "position": [{"t": 0, "v": up}, {"t": 1.5, "v": up}, {"t": 2.2, "v": down},
                                                      {"t": 5.2, "v": down}, {"t": 6, "v": up}]}]}


def flinch_clip(parts):
    """A hit: the torso rocks back, the head snaps back, the arms jerk up, and all comes back."""
    def rock(path, base, amount):
        back = [round(base[0] - amount, 1), base[1], base[2]]
        return {"path": path, "rotation": [{"t": 0, "v": base}, {"t": 0.07, "v": back}, {"t": 0.35, "v": base}]}
    tracks = []
    for p in parts:
        base = p.get("rotation", [0, 0, 0])
        if p["name"] == "Root":
            tracks.append(rock("Root", base, 16))
        elif p["name"] == "Head":
            tracks.append(rock("Head", base, 24))
        elif p["name"].startswith("Shoulder"):
            tracks.append(rock(p["name"], base, 45))
    return {"name": "Flinch", "wrap": "once", "length": 0.35, "tracks": tracks}


def flap_clip():
    def wing(path, sign):
        return {"path": path, "rotation": [{"t": 0, "v": [0, 0, sign * 30]}, {"t": 0.2, "v": [0, 0, -sign * 25]},
                                          {"t": 0.4, "v": [0, 0, sign * 30]}]}
    return {"name": "Fly", "wrap": "loop", "length": 0.4, "tracks": [wing("WingL", -1), wing("WingR", 1)]}


# ---------------------------------------------------------------- templates

MONSTER_HERD = 1  # the physics herd of every monster's body (Rigidbody "herd")


def zones(name):
    """The body and head hit zones of the target whose root is `name`."""
    body = {"type": "Hit_Body", "RootObject": name, "Sounds": ["quarry/hit_body"], "ParticleHit": "Quarry/Blood"}
    head = {"type": "Hit_Head", "RootObject": name, "Sounds": ["quarry/hit_head"], "ParticleHit": "Quarry/Blood"}
    return body, head


def living(g, parts, shape, tag, movers, clip, mass):
    """The living template: body, collider and body hit zone on the root, head zone on "Head"."""
    name = g["name"]
    body_zone, head_zone = zones(name)
    for p in parts:
        if p["name"] == "Head":
            p["components"] += [{"type": "SphereCollider", "radius": 0.5}, head_zone]
    body = {"type": "Rigidbody", "mass": mass, "drag": 0, "angularDrag": 0, "freezeRotation": True}
    if tag == "Enemy":
        # Monsters walk through one another: no rule reads a contact between two of them, and
        # a crowd on the lanes would otherwise cost every pair that touches.
        body["herd"] = MONSTER_HERD
    root_components = [
        {"type": "Status", "hp": g["hp"], "gold": g["gold"], "deadbody": f"Quarry/{name}Dead"},
        body,
        {"type": "CapsuleCollider", "center": rnd(shape["center"]), "radius": round(shape["radius"], 3),
         "height": round(shape["height"], 3), "direction": shape["direction"]},
        body_zone,
        {"type": "Animation", "clip": clip["name"], "clips": [clip, flinch_clip(parts)]},
        {"type": "HitFlinch"},
    ] + movers
    # A keep-alive spawner counts the objects carrying its template's tag, so an animal wears
    # its tag on the root alone; a monster's parts all carry "Enemy", like the range's ogre.
    return {"name": name, "tag": tag, "components": root_components,
            "children": tag_all(parts, tag if tag == "Enemy" else "Untagged")}


def tag_all(parts, tag):
    for p in parts:
        p["tag"] = tag
        tag_all(p.get("children", []), tag)
    return parts


def dead(g, parts, mass):
    """The dead body: the same parts, each top-level one a thrown body of its own. A part
    collides when it is a top-level piece or the limb of a joint; small trims ride along."""
    def collider(shape):
        if shape == "sphere":
            return {"type": "SphereCollider", "radius": 0.5}
        if shape == "box":
            return {"type": "BoxCollider"}
        return {"type": "CapsuleCollider"}

    def strip(p, top, under_joint):
        q = {"name": p["name"], "position": p["position"]}
        for key in ("rotation", "scale"):
            if key in p:
                q[key] = p[key]
        comps = []
        if top:
            comps.append({"type": "Rigidbody", "mass": round(mass / 6, 2), "drag": 1.5, "angularDrag": 2.0})
        is_joint = not p.get("components")
        for c in p.get("components", []):
            if c["type"] == "MeshRenderer":
                comps.append({"type": "MeshRenderer", "mesh": c["mesh"], "material": mat(darker(c["material"]["color"]))})
                if top or under_joint:
                    comps.append(collider(c["mesh"]))
        if comps:
            q["components"] = comps
        kids = [strip(k, False, is_joint) for k in p.get("children", [])]
        if kids:
            q["children"] = kids
        return q
    return {"name": g["name"] + "Dead", "children": [strip(p, True, False) for p in parts]}


def monster(g, quarry):
    if g["kind"] == "biped":
        parts, shape = biped(g)
    else:
        parts, shape = quadruped(g)
    mass = round(40 * g["height"] ** 2, 1)
    movers = [{"type": "Monster_Follow", "speed": round(g["walk"] * FRAME_RATE, 1)}] if quarry else []
    clip = walk_clip(g, g["kind"])
    return living(g, parts, shape, "Enemy", movers, clip, mass), dead(g, dead_copy(parts), mass)


def dead_copy(parts):
    """The parts as a dead body needs them: looks only, no hit zones or colliders."""
    return [strip_zones(p) for p in copy.deepcopy(parts)]


def strip_zones(p):
    p["components"] = [c for c in p.get("components", []) if c["type"] == "MeshRenderer"]
    for k in p.get("children", []):
        strip_zones(k)
    return p


def grazer(g):
    g = dict(g, walk=1.0, stride=1.0)
    parts, shape = quadruped(g)
    mass = round(60 * g["height"] ** 2, 1)
    head = next(p for p in parts if p["name"] == "Head")
    clip = graze_clip(g, head["position"][1], head["position"][2])
    return living(g, parts, shape, ANIMAL_TAG, [], clip, mass), dead(g, dead_copy(parts), mass)


def flier(g, quarry):
    parts = bird(g)
    body_zone, head_zone = zones(g["name"])
    for p in parts:
        if p["name"] == "Head":
            p["components"] += [{"type": "SphereCollider", "radius": 0.5}, head_zone]
    s = g["span"]
    comps = [{"type": "Status", "hp": g["hp"], "gold": g["gold"], "deadbody": f"Quarry/{g['name']}Dead"},
             {"type": "CapsuleCollider", "radius": round(s * 0.18, 3), "height": round(s * 0.6, 3), "direction": 2},
             body_zone, {"type": "Animation", "clip": "Fly", "clips": [flap_clip()]}]
    if quarry:
        comps.append({"type": "Enemy", "Speed": g["speed"]})
    return ({"name": g["name"], "tag": BIRD_TAG, "components": comps, "children": tag_all(parts, "Untagged")},
            dead(g, dead_copy(parts), 1.2))


def ammo_box(quarry):
    """A crate of rounds that falls where it is dropped and glows so it is seen."""
    olive, brass = [0.32, 0.36, 0.2], [0.85, 0.68, 0.25]
    size = [0.6, 0.35, 0.4]
    comps = [{"type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 1}, {"type": "BoxCollider", "size": size}]
    if quarry:
        comps.append({"type": "item_bullet"})
    return {"name": "AmmoBox", "tag": "item_bullet", "components": comps, "children": [
        mesh("Case", "box", [0, 0, 0], size, olive),
        mesh("Band", "box", [0, 0, 0], [size[0] * 1.02, size[1] * 0.25, size[2] * 1.02], brass),
        mesh("Lid", "box", [0, size[1] * 0.55, 0], [size[0] * 1.04, 0.04, size[2] * 1.04], darker(olive, 0.8)),
        {"name": "Glow", "position": [0, 0.5, 0],
         "components": [{"type": "Light", "kind": "point", "color": [1, 0.85, 0.4], "intensity": 2, "range": 4}]}]}


def main(argv):
    quarry = "--bare" not in argv
    root = output_folder(argv) / "templates" / "Quarry"
    root.mkdir(parents=True, exist_ok=True)
    out = {}
    for g in ROSTER:
        alive, body = monster(g, quarry)
        out[g["name"]], out[g["name"] + "Dead"] = alive, body
    for g in GRAZERS:
        alive, body = grazer(g)
        out[g["name"]], out[g["name"] + "Dead"] = alive, body
    for g in BIRDS:
        alive, body = flier(g, quarry)
        out[g["name"]], out[g["name"] + "Dead"] = alive, body
    out["AmmoBox"] = ammo_box(quarry)
    for name, data in out.items():
        (root / f"{name}.json").write_text(dumps(data), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1:])
