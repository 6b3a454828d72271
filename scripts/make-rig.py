#!/usr/bin/env python3
"""Writes assets/templates/Player/Rig.json: the player's rig with its eleven rifle models, and
assets/templates/Armory/Rifle0..10.json: the same models, one per file, centred for a turntable.

The rifles are built from primitives, so each one's outline is a handful of numbers below;
run this again after changing them. Units are metres, z forward from the rifle's grip."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from scenefmt import dumps, output_folder  # noqa: E402

WOOD, DARK_WOOD, WALNUT = [0.45, 0.28, 0.15], [0.30, 0.18, 0.10], [0.38, 0.22, 0.12]
BLUED, STEEL, BLACK = [0.16, 0.17, 0.19], [0.45, 0.46, 0.48], [0.08, 0.08, 0.09]
EYE_HEIGHT = 1.65  # from the feet to the rig's origin, metres
OLIVE, TAN, SNOW = [0.30, 0.33, 0.22], [0.62, 0.52, 0.36], [0.85, 0.86, 0.88]


def part(name, mesh, pos, scale, color, rot=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": {"color": color}}]}
    if rot:
        o["rotation"] = rot
    return o


def tube(name, z0, length, diameter, color, y=0.0, x=0.0):
    # Cylinders stand 2 tall along y; laid down along z.
    return part(name, "cylinder", [x, y, z0 + length / 2], [diameter, length / 2, diameter], color, [90, 0, 0])


def rifle(g):
    front = g["receiver"]
    parts = [
        part("Receiver", "box", [0, 0, front / 2], [0.045, 0.05, front], g["metal"]),
        tube("Barrel", front, g["barrel"], g["bore"], g["metal"], y=0.005),
        part("Stock", "box", [0, -0.03 - g["drop"] / 2, -g["stock"] / 2], [0.04, 0.07 + g["drop"], g["stock"]], g["wood"],
             [-g["drop"] * 60, 0, 0]),
        part("Fore", "box", [0, -0.03, front + g["fore"] / 2], [0.05, 0.045, g["fore"]], g["wood"]),
        part("BoltKnob", "sphere", [0.045, 0.01, front * 0.25], [0.025, 0.025, 0.025], STEEL),
    ]
    if g["scope"]:
        length, d = g["scope"]
        parts.append(tube("Scope", front * 0.5 - length / 2, length, d, BLACK, y=0.05 + d / 2))
        parts.append(part("RingA", "box", [0, 0.04, front * 0.5 - length / 4], [0.02, 0.04, 0.015], BLACK))
        parts.append(part("RingB", "box", [0, 0.04, front * 0.5 + length / 4], [0.02, 0.04, 0.015], BLACK))
    end = front + g["barrel"]
    for extra in g["extras"]:
        if extra == "magazine":
            parts.append(part("Magazine", "box", [0, -0.08, front * 0.55], [0.03, 0.09, 0.07], BLACK, [10, 0, 0]))
        elif extra == "suppressor":
            parts.append(tube("Suppressor", end - 0.02, 0.2, 0.045, BLACK, y=0.005))
        elif extra == "brake":
            parts.append(part("Brake", "box", [0, 0.005, end + 0.03], [0.04, 0.03, 0.06], STEEL))
        elif extra == "bipod":
            for side, name in ((1, "LegL"), (-1, "LegR")):
                parts.append(part(name, "box", [0.03 * side, -0.12, end - 0.12], [0.012, 0.2, 0.012], BLACK, [15, 0, 20 * side]))
        elif extra == "cheek":
            parts.append(part("Cheek", "box", [0, 0.03, -g["stock"] * 0.45], [0.035, 0.035, g["stock"] * 0.45], g["wood"]))
        elif extra == "thumbhole":
            parts.append(part("Grip", "box", [0, -0.09, -0.03], [0.035, 0.09, 0.04], g["wood"], [20, 0, 0]))
        elif extra == "shroud":
            parts.append(tube("Shroud", front, g["barrel"] * 0.7, g["bore"] * 2.6, g["wood"], y=0.005))
        elif extra == "lever":
            parts.append(part("Lever", "box", [0, -0.07, front * 0.3], [0.015, 0.02, 0.12], STEEL))
        elif extra == "irons":
            parts.append(part("Front", "box", [0, 0.03, end - 0.02], [0.008, 0.03, 0.01], g["metal"]))
    return parts


GUNS = [  # index 0 is the first rifle a new player owns; 10 is the best one in the shop
    dict(receiver=0.22, barrel=0.50, bore=0.018, stock=0.34, drop=0.05, fore=0.25, scope=(0.26, 0.035), wood=WOOD, metal=BLUED, extras=[]),
    dict(receiver=0.20, barrel=0.34, bore=0.020, stock=0.30, drop=0.06, fore=0.18, scope=None, wood=DARK_WOOD, metal=BLUED, extras=["lever", "irons"]),
    dict(receiver=0.22, barrel=0.56, bore=0.018, stock=0.34, drop=0.04, fore=0.30, scope=(0.30, 0.038), wood=WALNUT, metal=STEEL, extras=["cheek"]),
    dict(receiver=0.24, barrel=0.48, bore=0.020, stock=0.32, drop=0.03, fore=0.22, scope=(0.28, 0.04), wood=OLIVE, metal=BLACK, extras=["magazine"]),
    dict(receiver=0.24, barrel=0.52, bore=0.022, stock=0.30, drop=0.02, fore=0.22, scope=(0.30, 0.042), wood=TAN, metal=BLACK, extras=["magazine", "brake"]),
    dict(receiver=0.22, barrel=0.46, bore=0.020, stock=0.34, drop=0.05, fore=0.24, scope=(0.32, 0.04), wood=WALNUT, metal=BLUED, extras=["thumbhole", "shroud"]),
    dict(receiver=0.26, barrel=0.42, bore=0.022, stock=0.30, drop=0.02, fore=0.20, scope=(0.30, 0.04), wood=BLACK, metal=BLACK, extras=["magazine", "suppressor"]),
    dict(receiver=0.24, barrel=0.62, bore=0.024, stock=0.32, drop=0.03, fore=0.26, scope=(0.36, 0.045), wood=OLIVE, metal=BLACK, extras=["bipod", "cheek"]),
    dict(receiver=0.26, barrel=0.60, bore=0.026, stock=0.30, drop=0.02, fore=0.24, scope=(0.36, 0.048), wood=SNOW, metal=STEEL, extras=["magazine", "bipod", "brake"]),
    dict(receiver=0.28, barrel=0.66, bore=0.030, stock=0.32, drop=0.02, fore=0.28, scope=(0.40, 0.05), wood=BLACK, metal=BLACK, extras=["magazine", "brake", "thumbhole"]),
    dict(receiver=0.30, barrel=0.72, bore=0.032, stock=0.34, drop=0.02, fore=0.30, scope=(0.42, 0.055), wood=TAN, metal=BLACK, extras=["magazine", "bipod", "suppressor", "cheek"]),
]


def clips():
    rest = [0.13, -0.15, 0.18]
    kick = [0.13, -0.13, 0.11]
    low = [0.10, -0.19, 0.16]
    return [
        {"name": "Idle", "wrap": "loop", "length": 3,
         "tracks": [{"path": "Models", "position": [{"t": 0, "v": rest}, {"t": 1.5, "v": [0.13, -0.153, 0.18]}, {"t": 3, "v": rest}],
                     "rotation": [{"t": 0, "v": [0, 0, 0]}]}]},
        {"name": "Shoot", "wrap": "once",
         "tracks": [{"path": "Models", "position": [{"t": 0, "v": rest}, {"t": 0.05, "v": kick}, {"t": 0.4, "v": rest}],
                     "rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.05, "v": [-8, 0, 2]}, {"t": 0.4, "v": [0, 0, 0]}]}]},
        {"name": "Bolt", "wrap": "once",
         "tracks": [{"path": "Models", "position": [{"t": 0, "v": rest}, {"t": 0.3, "v": low}, {"t": 1.7, "v": low}, {"t": 2.0, "v": rest}],
                     "rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.3, "v": [4, -6, 25]}, {"t": 0.8, "v": [4, -6, 30]},
                                  {"t": 1.2, "v": [4, -6, 25]}, {"t": 1.7, "v": [4, -6, 25]}, {"t": 2.0, "v": [0, 0, 0]}]}]},
    ]


def hands():
    glove = [0.20, 0.16, 0.13]
    return {"name": "Hands",
            "components": [
                {"type": "Animation", "clip": "Rest", "clips": [
                    {"name": "Rest", "wrap": "loop", "length": 1, "tracks": [{"path": "", "position": [{"t": 0, "v": [0, 0, 0]}]}]},
                    {"name": "Fire", "wrap": "once", "tracks": [{"path": "", "position": [
                        {"t": 0, "v": [0, 0, 0]}, {"t": 0.06, "v": [0, 0.01, -0.03]}, {"t": 0.25, "v": [0, 0, 0]}]}]}]},
                {"type": "Animator", "entry": "Rest", "parameters": [{"name": "gunshot", "value": False}],
                 "states": [{"name": "Rest", "clip": "Rest"}, {"name": "Fire", "clip": "Fire"}],
                 "transitions": [
                     {"from": "Rest", "to": "Fire", "conditions": [{"parameter": "gunshot", "value": True}], "duration": 0.02},
                     {"from": "Fire", "to": "Rest", "conditions": [{"parameter": "gunshot", "value": False}], "duration": 0.1}]}],
            "children": [
                part("Grip", "box", [0, -0.06, -0.02], [0.06, 0.07, 0.08], glove),
                part("Support", "box", [0, -0.055, 0.36], [0.07, 0.05, 0.09], glove)]}


def rig():
    models = [{"name": f"Gun{i}", "active": False, "children": rifle(g)} for i, g in enumerate(GUNS)]
    models.append(hands())
    models.append({"name": "Muzzle", "position": [0, 0.005, 0.85]})
    gun = {"type": "Gun", "Bullets": "Weapon/Bullet", "NormalCamera": "Player/Rifle/Maincam",
           "CrosshairImg": "weapon/crosshair", "CrosshairZoom": "weapon/scope",
           "SoundGunFire": "weapon/shot", "SoundBoltEnd": "weapon/bolt_close", "SoundBoltStart": "weapon/bolt_open",
           "sfx_bulleterror": "weapon/empty", "gunani": "Player/Rifle/Models/Hands",
           "fx_gunfire": "Weapon/MuzzleFlash", "pos_gunfire": "Player/Rifle/Models/Muzzle",
           "HipView": "Player/Rifle/Models"}
    body_color = [0.35, 0.38, 0.30]
    return {
        "name": "Player", "tag": "Player",
        "components": [
            {"type": "RifleKit"},
            {"type": "DesktopControls", "Rifle": "Player/Rifle"},
            {"type": "MouseLooking"},
            {"type": "GunHanddle", "Guns": "Player/Rifle"},
            # The rig's origin is the eye: the mover's capsule hangs below it to the feet.
            {"type": "CharacterMover", "center": [0, round(-EYE_HEIGHT / 2 + 0.1, 3), 0], "height": round(EYE_HEIGHT + 0.2, 3), "radius": 0.35},
            # A little wider than the mover, so a monster's touch is felt before it pushes.
            {"type": "CapsuleCollider", "isTrigger": True, "center": [0, round(-EYE_HEIGHT / 2 + 0.1, 3), 0],
             "height": round(EYE_HEIGHT + 0.4, 3), "radius": 0.6},
            {"type": "AudioSource"},
            {"type": "player_script", "sfx_ammoget": "quarry/ammoget"},
            {"type": "WalkControls", "speed": 4},
            {"type": "Jump_Player", "jump_height": 0.22}],
        "children": [
            {"name": "Rifle",
             "components": [gun, {"type": "AudioSource"}, {"type": "Animation", "clip": "Idle", "clips": clips()}],
             "children": [
                 {"name": "Maincam", "tag": "MainCamera",
                  "components": [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.05, "farClip": 1500},
                                 {"type": "AudioListener"}]},
                 {"name": "Models", "position": [0.13, -0.15, 0.18], "children": models}]},
            {"name": "Body", "children": [
                part("Body0", "capsule", [0, -0.95, -0.12], [0.45, 0.4, 0.3], body_color),
                part("Body1", "box", [0, -1.35, -0.1], [0.42, 0.5, 0.28], body_color)]}]}


TURNTABLE_LENGTH = 0.76  # longest rifle on the weapon screen's turntable, so it turns between the browse buttons


def turntable_rifle(i, g):
    # The model's middle, muzzle device included, sits on the template's origin, so a turn about
    # y spins it in place; a rifle longer than the turntable takes is shown smaller.
    muzzle = 0.18 if "suppressor" in g["extras"] else 0.06 if "brake" in g["extras"] else 0
    back, front = -g["stock"], g["receiver"] + g["barrel"] + muzzle
    k = min(1.0, TURNTABLE_LENGTH / (front - back))
    model = {"name": "Model", "position": [0, 0, round(-(front + back) / 2 * k, 3)], "children": rifle(g)}
    if k < 1:
        model["scale"] = [round(k, 3)] * 3
    return {"name": f"Rifle{i}", "children": [model]}


def flash():
    return {"name": "MuzzleFlash", "components": [
        {"type": "ParticleSystem", "burst": 14, "rate": 0, "duration": 0.05, "lifetime": 0.07, "lifetimeSpread": 0.02,
         "speed": 2.5, "speedSpread": 1, "spread": 18, "size": 0.05, "endSize": 0.2,
         "startColor": [1, 0.85, 0.45, 1], "endColor": [1, 0.4, 0.1, 0], "material": {"lit": False, "transparent": True}},
        {"type": "Light", "kind": "point", "color": [1, 0.75, 0.4], "intensity": 3, "range": 6},
        # The flash lives 0.15 s and its light fades from 3 to dark over that time.
        {"type": "ParticleSetting", "LifeTime": 0.15, "LightIntensityMult": -20}]}


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(data), encoding="utf-8")


root = output_folder(sys.argv[1:]) / "templates"
write(root / "Player" / "Rig.json", rig())
write(root / "Weapon" / "MuzzleFlash.json", flash())
for i, g in enumerate(GUNS):
    write(root / "Armory" / f"Rifle{i}.json", turntable_rifle(i, g))
