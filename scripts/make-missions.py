#!/usr/bin/env python3
"""Writes the mission campaign's hunt and its stage layouts:

  assets/scenes/game_mission.json         the mission hunt: the hunt every hunt scene shares
                                          (Hunt/Hunt) and the stage progress (hunting_ammo) with
                                          its kill-target label
  assets/templates/Mission/Stage1..24     what each stage puts on its map: monster makers with
                                          their spawn points on the map's lanes, and an item
                                          maker dropping ammunition on the firing platform
                                          (the stage progress's layouts, stage n at entry n - 1)
  assets/templates/Mission/Brisk, Swift   the roster walking faster, for chapters 2 and 3: each
                                          a copy of the roster's template (Quarry/*) that
                                          overrides Monster_Follow's speed alone

  scripts/make-missions.py   write them (after make-quarry.py and make-maps.py: it reads the
                             roster, the maps' lanes and ground and the rifles' prices)

The maps (Survival_Map/SM1..SM3) carry no monster maker of their own, so a stage is exactly
its layout. Stages 1-8 are played on the first map, 9-16 on the second and 17-24 on the third.
The campaign is stages 1 to 24 (the stage selection's buttons); stage 0 stays in the stage
table only as the stored stage's default, and with no layout nothing comes there.

How a stage is made hard, and why each one can still be cleared
----------------------------------------------------------------
A stage's kill target and its ammunition are fixed (the stage table of hunting_ammo); a
layout chooses what comes: the kinds (the roster's order, small and quick to large and slow),
how many makers and lanes, how often they send one, how fast the kinds walk (chapter pace)
and how far out they start. Difficulty rises through the chapters along all four.

Whether a stage can be cleared is worked out below (check()) against the rifle a player can
afford by then, conservatively:
  * Income. Gold comes from kills (each kind's gold in the roster). Before stage n a player
    has cleared stages 1..n-1 once each, killing exactly each target, every kill the lightest
    kind of that stage: the least gold a player reaching stage n can hold. (Replays, ambient
    animals and kills during the clear's 3 s wait only add to it.)
  * Rifle. With that gold the player owns the strongest rifle it buys: the first rifle
    (weapon 0, owned from the first start) upgraded, or a bought one upgraded, priced from
    the catalogue's table in assets/scenes/start.json (buy price; an upgrade from level L
    costs the upgrade unit x (L + 1)) and hitting with the catalogue's figures (damage base
    + level x step; a head hit is twice that).
  * Rounds. The worst a stage can send is every kill its heaviest kind: with every shot on
    the head that needs target x ceil(hp / head damage) rounds, which must fit in the stage's
    ammunition alone. Body hits and misses are paid for by the ammunition boxes the item
    maker drops beside the player (4 rounds each).
  * Time. Nothing may reach the dead line (20 m out) before the target is met and the clear's
    3 s have passed: a kill of the heaviest kind takes 1.5 s to aim plus its shots (cool-down
    + 0.7 s of bolt each); monsters arrive every regen / makers seconds, so the k-th waits
    k x (kill - arrival) when the player is slower than they come. The walk of the quickest
    kind from the nearest spawn point must outlast target x that wait + one kill + 3 s.
check() asserts both for every stage and prints the figures (run the script to see them)."""
import importlib.util
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from scenefmt import dumps, output_folder  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent
ASSETS = ROOT.parent / "assets"


def module(name, file):
    spec = importlib.util.spec_from_file_location(name, ROOT / file)
    m = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(m)
    return m


maps = module("make_maps", "make-maps.py")
quarry = module("make_quarry", "make-quarry.py")

KINDS = {g["name"]: g for g in quarry.ROSTER}  # hp, gold, walk (m/s)

# The stage table (kill target, ammunition), as hunting_ammo holds it.
TABLE = [(3, 5), (3, 10), (4, 10), (4, 10), (5, 10), (6, 10), (7, 12), (7, 12), (5, 14), (6, 20), (7, 20), (7, 20),
         (8, 24), (10, 26), (6, 26), (6, 26), (6, 26), (10, 22), (10, 23), (11, 24), (11, 25), (10, 26), (10, 28),
         (10, 30), (11, 35)]


# The stages a player is offered, each with its layout.
CAMPAIGN = range(1, len(TABLE))


def map_of(stage):
    return "SM1" if stage <= 8 else "SM2" if stage <= 16 else "SM3"


# Rifle figures of the catalogue: damage base, damage step, cool-down (s).
RIFLES = [(100, 10, 0.8), (120, 12, 0.7), (150, 15, 0.6), (220, 22, 0.3), (200, 20, 0.5), (200, 20, 0.5),
          (150, 15, 0.5), (250, 25, 0.5), (100, 10, 0.5), (100, 10, 0.5), (100, 10, 0.5)]
MAX_LEVEL = 10

# Chapter pace: how much faster than the roster the kinds walk, and where those copies live.
PACE = {1.0: None, 1.15: "Mission/Brisk", 1.3: "Mission/Swift"}

# Each stage: its makers (kinds in level order, the map's lanes they use, metres out, seconds
# between two sends, seconds per level step), the chapter pace, and seconds between two
# ammunition boxes. Chapter 1 teaches on near lanes with small quick kinds; chapter 2 brings
# orcs and trolls over more lanes and farther; chapter 3 sends golems and, last, the cyclops
# from far out at a brisk pace on two makers.
M = dict  # one maker
STAGES = {
    1: dict(makers=[M(kinds=["Imp"], lanes=[0, 1], out=155, regen=4, stream=60)], pace=1.0, ammo=18),
    2: dict(makers=[M(kinds=["Imp", "Hound"], lanes=[0, 1], out=165, regen=4.5, stream=25)], pace=1.0, ammo=18),
    3: dict(makers=[M(kinds=["Imp", "Hound"], lanes=[0, 1, 2], out=175, regen=4, stream=20)], pace=1.0, ammo=18),
    4: dict(makers=[M(kinds=["Imp", "Hound", "Ghoul"], lanes=[0, 1, 2], out=185, regen=4.5, stream=20)], pace=1.0, ammo=16),
    5: dict(makers=[M(kinds=["Hound", "Ghoul"], lanes=[0, 1, 2], out=195, regen=4.5, stream=25)], pace=1.0, ammo=16),
    6: dict(makers=[M(kinds=["Imp", "Hound", "Ghoul"], lanes=[0, 1], out=200, regen=5, stream=20),
                    M(kinds=["Hound"], lanes=[2], out=215, regen=9, stream=60)], pace=1.0, ammo=15),
    7: dict(makers=[M(kinds=["Hound", "Ghoul"], lanes=[0, 1, 2], out=210, regen=4.5, stream=20),
                    M(kinds=["Ghoul"], lanes=[3], out=240, regen=10, stream=60)], pace=1.0, ammo=15),
    8: dict(makers=[M(kinds=["Ghoul", "Orc"], lanes=[0, 1, 2], out=215, regen=6, stream=25),
                    M(kinds=["Orc"], lanes=[3], out=250, regen=14, stream=60)], pace=1.0, ammo=14),
    9: dict(makers=[M(kinds=["Ghoul", "Orc"], lanes=[0, 1, 2], out=190, regen=6, stream=30)], pace=1.15, ammo=14),
    10: dict(makers=[M(kinds=["Ghoul", "Orc"], lanes=[0, 1, 2], out=210, regen=6, stream=25),
                     M(kinds=["Ghoul"], lanes=[3], out=260, regen=12, stream=60)], pace=1.15, ammo=14),
    11: dict(makers=[M(kinds=["Ghoul", "Orc", "Troll"], lanes=[0, 1, 2], out=220, regen=7, stream=30)], pace=1.15, ammo=13),
    12: dict(makers=[M(kinds=["Orc", "Troll"], lanes=[0, 1, 2], out=230, regen=8, stream=30),
                     M(kinds=["Ghoul"], lanes=[3, 4], out=300, regen=14, stream=60)], pace=1.15, ammo=13),
    13: dict(makers=[M(kinds=["Ghoul", "Orc", "Troll"], lanes=[0, 1, 2], out=240, regen=7, stream=25),
                     M(kinds=["Orc"], lanes=[3, 4], out=300, regen=14, stream=60)], pace=1.15, ammo=12),
    14: dict(makers=[M(kinds=["Troll", "Golem"], lanes=[0, 1, 2], out=240, regen=9, stream=40)], pace=1.15, ammo=12),
    15: dict(makers=[M(kinds=["Orc", "Troll", "Golem"], lanes=[0, 1, 2], out=250, regen=9, stream=30),
                     M(kinds=["Troll"], lanes=[3], out=320, regen=18, stream=60)], pace=1.15, ammo=12),
    16: dict(makers=[M(kinds=["Troll", "Golem"], lanes=[0, 1, 2, 3], out=260, regen=9, stream=25),
                     M(kinds=["Golem"], lanes=[4], out=330, regen=20, stream=60)], pace=1.15, ammo=11),
    17: dict(makers=[M(kinds=["Orc", "Troll"], lanes=[0, 1, 2], out=230, regen=6, stream=30),
                     M(kinds=["Orc"], lanes=[3, 4], out=320, regen=12, stream=60)], pace=1.3, ammo=11),
    18: dict(makers=[M(kinds=["Orc", "Troll"], lanes=[0, 1, 2], out=240, regen=6, stream=25),
                     M(kinds=["Troll"], lanes=[3, 4], out=330, regen=14, stream=60)], pace=1.3, ammo=11),
    19: dict(makers=[M(kinds=["Orc", "Troll"], lanes=[0, 1, 2, 3], out=250, regen=6, stream=20),
                     M(kinds=["Troll"], lanes=[4], out=340, regen=12, stream=60)], pace=1.3, ammo=10),
    20: dict(makers=[M(kinds=["Orc", "Troll", "Golem"], lanes=[0, 1, 2], out=250, regen=7, stream=30),
                     M(kinds=["Troll"], lanes=[3, 4], out=340, regen=14, stream=60)], pace=1.3, ammo=10),
    21: dict(makers=[M(kinds=["Troll", "Golem"], lanes=[0, 1, 2], out=260, regen=7, stream=30),
                     M(kinds=["Golem"], lanes=[3, 4], out=350, regen=16, stream=60)], pace=1.3, ammo=10),
    22: dict(makers=[M(kinds=["Troll", "Golem"], lanes=[0, 1, 2, 3], out=270, regen=7, stream=20),
                     M(kinds=["Golem"], lanes=[4], out=360, regen=14, stream=60)], pace=1.3, ammo=10),
    23: dict(makers=[M(kinds=["Troll", "Golem", "Cyclops"], lanes=[0, 1, 2], out=280, regen=9, stream=35),
                     M(kinds=["Golem"], lanes=[3, 4], out=360, regen=18, stream=60)], pace=1.3, ammo=9),
    24: dict(makers=[M(kinds=["Golem", "Cyclops"], lanes=[0, 1, 2], out=290, regen=9, stream=30),
                     M(kinds=["Cyclops"], lanes=[3, 4], out=370, regen=20, stream=60)], pace=1.3, ammo=9),
}

EYE = (0.0, 2.15, 0.0)     # the player's eye on the firing platform (Hunt/Hunt)
DEAD_LINE_Z = maps.DEAD_LINE_Z
TEMPLATES_PER_MAKER = 6    # a monster maker's draw reaches over its first six templates
AIM_SECONDS, BOLT_SECONDS, CLEAR_SECONDS = 1.5, 0.7, 3.0
MIN_OUT = 120              # metres: no start nearer than this
HEAD = 0.85                # a kind's head stands this share of its height above the ground


# ---------------------------------------------------------------- the rifle by then


def prices():
    start = json.loads((ASSETS / "scenes" / "start.json").read_text(encoding="utf-8"))

    def find(objects):
        for o in objects:
            for c in o.get("components", []):
                if c["type"] == "DataBaseScript":
                    return c["WeaponClassData"]
            if (found := find(o.get("children", []))) is not None:
                return found
        return None
    return [(r["Weapon_Buy_Price"], r["Weapon_Upgrade_Price"]) for r in find(start["objects"])]


def best_rifle(gold, table):
    """(weapon, level, damage, cool-down) of the hardest-hitting rifle `gold` buys and upgrades."""
    best = None
    for w, (damage_base, step, cool) in enumerate(RIFLES):
        buy, unit = table[w]
        cost = 0 if w == 0 else buy
        for level in range(MAX_LEVEL + 1):
            if level:
                cost += unit * level  # from level - 1 to level
            if cost > gold:
                break
            option = (damage_base + level * step, -cool, w, level)
            if best is None or option > best:
                best = option
    damage, cool, w, level = best
    return w, level, damage, -cool


def check():
    """Asserts that every stage can be cleared with the rifle a player holds by then; returns
    one line of figures per stage for the record."""
    assert sorted(STAGES) == list(CAMPAIGN), "one layout for each stage of the campaign"
    table = prices()
    gold = 0
    lines = []
    for stage in CAMPAIGN:
        target, ammunition = TABLE[stage]
        layout = STAGES[stage]
        w, level, damage, cool = best_rifle(gold, table)
        kinds = {k for mk in layout["makers"] for k in mk["kinds"]}
        heaviest = max(kinds, key=lambda k: KINDS[k]["hp"])
        quickest = max(kinds, key=lambda k: KINDS[k]["walk"])
        shots = math.ceil(KINDS[heaviest]["hp"] / (2 * damage))
        assert target * shots <= ammunition, \
            f"stage {stage}: {target} x {shots} head shots at {heaviest} exceed {ammunition} rounds"
        kill = AIM_SECONDS + shots * (cool + BOLT_SECONDS)
        arrival = 1 / sum(1 / mk["regen"] for mk in layout["makers"])
        nearest = min(math.hypot(p[0], p[2]) for p in starts(stage))
        walk = (nearest - DEAD_LINE_Z) / (KINDS[quickest]["walk"] * layout["pace"])
        need = target * max(0.0, kill - arrival) + kill + CLEAR_SECONDS
        assert need < walk, f"stage {stage}: the line is reached after {walk:.0f} s, the clear needs {need:.0f} s"
        lines.append(f"stage {stage:2}: {gold:5} gold, rifle {w} level {level:2} ({damage} a hit), "
                     f"{heaviest} in {shots}, {target * shots:2}/{ammunition} rounds, clear {need:3.0f} s < walk {walk:3.0f} s")
        gold += target * min(KINDS[k]["gold"] for k in kinds)
    return lines


# ---------------------------------------------------------------- layouts


def ground_of(key):
    m = maps.MAPS[key]
    return m, m["height"](maps.Noise(m["seed"]))


def lane_point(m, h, lane, out, head):
    """The point `out` metres from the player along one of the map's lanes (kept clear of trees
    and rocks), 0.5 above its ground, no farther than the lane's own spawn point, and pulled
    in, 5 m at a time, until a head `head` metres above that ground is in the player's sight:
    the maps' valleys rise and roll, and a monster must not start where no shot can reach it."""
    x, z = m["spawns"][lane]
    length = math.hypot(x, z)
    d = min(out, length)
    while True:
        px, pz = x * d / length, z * d / length
        ground = h(px, pz)
        if in_sight(h, (px, ground + head, pz)) or d <= MIN_OUT:
            break
        d -= 5
    assert in_sight(h, (px, ground + head, pz)), f"lane {lane} of {m['title']} has no start in sight"
    return [round(px, 2), round(ground + 0.5, 2), round(pz, 2)]


def in_sight(h, head):
    """Whether the ground leaves the line from the player's eye to `head` clear by a hand."""
    ex, ey, ez = EYE
    tx, ty, tz = head
    for i in range(1, 400):
        t = i / 400
        x, y, z = ex + (tx - ex) * t, ey + (ty - ey) * t, ez + (tz - ez) * t
        if h(x, z) > y - 0.1:
            return False
    return True


def starts(stage):
    """Every spawn point of a stage's makers, in maker and lane order."""
    m, h = ground_of(map_of(stage))
    return [lane_point(m, h, lane, mk["out"], min(HEAD * KINDS[k]["height"] for k in mk["kinds"]))
            for mk in STAGES[stage]["makers"] for lane in mk["lanes"]]


def monster_list(kinds, pace):
    prefix = PACE[pace] or "Quarry"
    names = kinds + [kinds[-1]] * (TEMPLATES_PER_MAKER - len(kinds))
    return [f"{prefix}/{k}" for k in names]


def layout(stage):
    key = map_of(stage)
    m, h = ground_of(key)
    spec = STAGES[stage]
    root = f"Stage{stage}"
    points, makers = [], []
    for i, mk in enumerate(spec["makers"]):
        refs = []
        for lane in mk["lanes"]:
            p = lane_point(m, h, lane, mk["out"], min(HEAD * KINDS[k]["height"] for k in mk["kinds"]))
            name = f"Maker{i}Lane{lane}"
            points.append({"name": name, "position": p})
            refs.append(f"{root}/Spawns/{name}")
        xs = [m["spawns"][lane][0] for lane in mk["lanes"]]
        zs = [m["spawns"][lane][1] for lane in mk["lanes"]]
        makers.append({"name": f"Maker{i}", "position": [round(sum(xs) / len(xs), 2), 0, round(sum(zs) / len(zs), 2)],
                       "rotation": [0, 180, 0], "components": [
            {"type": "lookatplayer"},
            {"type": "Monmaker", "pos_monmake": refs, "monster": monster_list(mk["kinds"], spec["pace"]),
             "pos_num": len(refs), "regen_time": mk["regen"], "stream_time": mk["stream"], "monnumber": len(mk["kinds"])}]})
    pickups = maps.drops(root, {"ammo": spec["ammo"]}, True)
    return {"name": root, "children": [{"name": "Spawns", "children": points}, *makers, pickups]}


def paced_copy(kind, pace):
    """The roster's template of `kind` with its walk `pace` times as fast: a copy of it whose
    only change is Monster_Follow's speed."""
    data = json.loads((ASSETS / "templates" / "Quarry" / f"{kind}.json").read_text(encoding="utf-8"))
    follow = [c for c in data.get("components", []) if c["type"] == "Monster_Follow"]
    assert len(follow) == 1, f"Quarry/{kind} has no single Monster_Follow (run make-quarry.py first)"
    speed = round(follow[0]["speed"] * pace, 1)
    return {"template": f"Quarry/{kind}", "overrides": [{"components": [{"type": "Monster_Follow", "speed": speed}]}]}


# ---------------------------------------------------------------- the mission hunt


def text_rect(pos, size):
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": pos, "size": size}


def mission_scene():
    # The panel shows only in play, as the hunt's own HUD does: no end form shows it through.
    target = {"name": "MissionHud", "components": [{"type": "UiRoot", "referenceResolution": [1280, 720], "sortOrder": -1},
                                                   {"type": "PlayingOnly", "panel": "MissionHud/Panel"}],
              "children": [{"name": "Panel", "components": [
                  {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0], "position": [0, 0], "size": [0, 0]}],
                  "children": [
        {"name": "TargetBack", "components": [text_rect([12, 344], [310, 56]),
                                              {"type": "Sprite", "color": [0.05, 0.06, 0.08, 0.55]}]},
        {"name": "TargetCaption", "components": [text_rect([24, 350], [130, 44]),
                                                 {"type": "Label", "text": "TARGET", "fontSize": 26, "alignment": 3,
                                                  "outline": True, "color": [0.6, 0.85, 1]}]},
        {"name": "Target", "components": [text_rect([150, 350], [160, 44]),
                                          {"type": "Label", "text": "0", "fontSize": 34, "alignment": 3, "outline": True}]},
    ]}]}
    return {"objects": [
        {"template": "Hunt/Hunt"},
        {"name": "Mission", "components": [
            {"type": "hunting_ammo", "mission_max": "MissionHud/Panel/Target",
             "stage_map": [f"Mission/Stage{s}" for s in CAMPAIGN], "max_stage": CAMPAIGN[-1],
             "end_nextob": "Hunt/Canvas/GameClearForm/Card/Next"}]},
        target,
    ]}


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(data), encoding="utf-8")


def main(argv):
    out = output_folder(argv)
    for line in check():
        print(line)
    for pace, folder in PACE.items():
        if folder:
            for kind in KINDS:
                write(out / "templates" / f"{folder}/{kind}.json", paced_copy(kind, pace))
    for stage in CAMPAIGN:
        write(out / "templates" / "Mission" / f"Stage{stage}.json", layout(stage))
    write(out / "scenes" / "game_mission.json", mission_scene())


if __name__ == "__main__":
    main(sys.argv[1:])
