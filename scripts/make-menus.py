#!/usr/bin/env python3
"""Writes the menu scenes: logo, main, stage_select, survival_select and the three loading screens.

Every screen is UI toolkit widgets with message buttons; the main menu's rifles are the armory's
(assets/templates/Armory/Rifle0..10, written by make-rig.py) and its skins are copied from the
hunt controller every hunt shares (assets/templates/Hunt/Hunt.json), so run this again after
either changes. Virtual screen 1280 x 720, origin top-left, y down."""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from scenefmt import dumps, output_folder  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"

INK, PAPER, GOLD = "#1b1b1b", "#f2efe6", "#f0c850"
GOLD_INK = "#7a4f0e"  # gold that reads on a pale panel
BACKDROP, PANEL = "#1f2a22", "#c8d6c0"

WEAPONS = 11         # rifles, one per weapon index
STAND_OFFSET = -0.2  # along the stand, where a rifle's receiver lies
# Nine languages, in the order of the game's language index.
LANGUAGES = ["English", "Korean", "Japanese", "Chinese", "Thai", "Indonesian", "Russian", "Vietnamese", "Other"]
# The chapters follow the three maps: stages 1-8 on the first, 9-16 the second, 17-24 the third.
# Stage 0 is only the stored stage's default and has no button: the button labelled "Stage N"
# starts stage N, and the selection's unlock (buttons 0 to "clear_stage") then offers the stage
# after the highest cleared one, and stage 1 alone before any clear.
CHAPTERS = [("Chapter 1 · Pine Valley", range(1, 9)), ("Chapter 2 · Red Canyon", range(9, 17)),
            ("Chapter 3 · Frost Ridge", range(17, 25))]
MAPS = [("Pine Valley", "Open meadows ringed by pines.\nMonsters come in from the tree line."),
        ("Red Canyon", "A dry gorge between sandstone walls.\nThey come up the floor in the heat haze."),
        ("Frost Ridge", "A long snowy slope.\nDistant shots, fast climbers.")]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=None, depth=None):
    r = {"type": "UiRect"}
    if stretch:
        r.update(anchorMin=[0, 0], anchorMax=[1, 1], position=[0, 0], size=list(stretch))
    else:
        r.update(anchorMin=list(anchor), anchorMax=list(anchor), position=list(pos), size=list(size),
                 pivot=list(pivot or anchor))
    if depth is not None:
        r["depth"] = depth
    return r


def label(text, size=24, align=4, color=INK, outline=False):
    lab = {"type": "Label", "text": text, "fontSize": size, "alignment": align, "color": color}
    if outline:
        lab.update(outline=True, outlineColor="#000000")
    return lab


def node(name, components, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def text(name, words, anchor=(0.5, 0.5), pos=(0, 0), size=(600, 60), pivot=None, font=24, align=4, color=PAPER, outline=True):
    return node(name, [rect(anchor, pos, size, pivot), label(words, font, align, color, outline)])


def sprite(color, image=None):
    s = {"type": "Sprite", "color": color}
    if image:
        s.update(image=image, sliced=True, borderMin=[12, 12], borderMax=[12, 12], imageSize=[64, 64])
    return s


def panel_sprite(color=PANEL):
    return {"type": "Sprite", "image": "ui/panel", "color": color, "sliced": True,
            "borderMin": [16, 16], "borderMax": [16, 16], "imageSize": [64, 64]}


def button(name, caption, anchor, pos, size, target, function, num=None, font=24, color="#e8e8e8", scene=None, door=None):
    """A widget that sends `function` to `target` when clicked (tapped, or Enter / A on it);
    with `scene` it is a SceneTo instead, with `door` that component (one that acts on its own click)."""
    comps = [rect(anchor, pos, size), sprite(color, "ui/button"), {"type": "HitArea"}]
    if door is not None:
        comps.append({"type": door})
    elif scene is not None:
        comps.append({"type": "SceneTo", "NEXTSCENENAME": scene})
    elif num is None:
        comps.append({"type": "Button", "target": target, "functionName": function, "trigger": 0})
    else:
        comps.append({"type": "UIButtonMessageInt", "target": target, "functionName": function, "trigger": 0, "num": num})
    return node(name, comps, [node("Caption", [rect(stretch=(0, 0)), label(caption, font, 4, INK)])])


def first_selected(widget):
    """Marks `widget` as where keys and the pad start on its screen: a dialog's safe choice."""
    widget["components"].append({"type": "FirstSelected"})
    return widget


def canvas(children, background=BACKDROP):
    return node("Canvas", [{"type": "UiRoot", "referenceResolution": [1280, 720]}, rect(stretch=(0, 0))],
                ([node("Background", [rect(stretch=(0, 0), depth=-1), sprite(background)])] if background else []) + children)


def music(state):
    """The scene's music switch: 0 plays the menu theme, 1 mutes it."""
    return node("Music", [{"type": "BGM_SET", "BGM_STATE": state}])


def back_key(scene):
    return node("BackKey", [{"type": "ToBackBtn", "BackScene": scene}])


def scene(objects):
    return {"objects": objects}


# --- logo ---------------------------------------------------------------------------------

def logo():
    return scene([
        music(0),
        node("Logo", [{"type": "Logo_Script", "time_stream": 2.0}]),
        canvas([
            text("Title", "SCOPEHUNT", size=(900, 140), font=96, color=GOLD),
            text("Tagline", "one shot, one breath", pos=(0, 90), size=(900, 50), font=28),
        ], background="#101612"),
    ])


# --- main ---------------------------------------------------------------------------------

def stand_rifles():
    """The armory's rifles (Armory/Rifle0..10, written by make-rig.py), one per weapon index as
    the menu names them ("Gun0".."Gun10"), each placed to lie where the rig's model would: the
    turntable centres each model and shrinks it to fit its turn, and the stand undoes both."""
    rifles = []
    for i in range(WEAPONS):
        turntable = json.loads((ASSETS / "templates" / "Armory" / f"Rifle{i}.json").read_text())
        model = next(c for c in turntable["children"] if c["name"] == "Model")
        fit = model.get("scale", [1, 1, 1])[0]
        centred = model["position"][2]
        rifles.append({"name": f"Gun{i}", "template": f"Armory/Rifle{i}", "active": False,
                       "position": [0, 0, round(STAND_OFFSET - centred / fit, 4)], "scale": [round(1 / fit, 4)] * 3})
    return rifles


def hunt_skins():
    hunt = json.loads((ASSETS / "templates" / "Hunt" / "Hunt.json").read_text())

    def find(objects):
        for o in objects:
            for c in o.get("components", []):
                if c.get("type") == "Game":
                    return c["charmat"]
            found = find(o.get("children", []))
            if found:
                return found
        return None
    return find(hunt["children"])


def mesh(name, kind, pos, scale, color, rot=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": kind, "material": {"color": color}}]}
    if rot:
        o["rotation"] = rot
    return o


HUNTER_PARTS = ["Body", "Head", "ArmL", "ArmR", "LegL", "LegR"]


def hunter():
    cloth, skin, boots = [0.36, 0.42, 0.26], [0.86, 0.70, 0.56], [0.22, 0.16, 0.10]
    return {"name": "Hunter", "position": [1.55, 0, 1.4], "rotation": [0, 340, 0], "children": [
        mesh("Body", "capsule", [0, 1.25, 0], [0.42, 0.45, 0.28], cloth),
        mesh("Head", "sphere", [0, 1.88, 0], [0.24, 0.26, 0.24], cloth),
        mesh("ArmL", "capsule", [-0.3, 1.25, 0], [0.12, 0.36, 0.12], cloth, [0, 0, 8]),
        mesh("ArmR", "capsule", [0.3, 1.25, 0], [0.12, 0.36, 0.12], cloth, [0, 0, -8]),
        mesh("LegL", "capsule", [-0.11, 0.45, 0], [0.15, 0.45, 0.15], cloth),
        mesh("LegR", "capsule", [0.11, 0.45, 0], [0.15, 0.45, 0.15], cloth),
        mesh("Face", "box", [0, 1.86, -0.11], [0.16, 0.1, 0.04], skin),
        mesh("BootL", "box", [-0.11, 0.06, -0.04], [0.14, 0.1, 0.24], boots),
        mesh("BootR", "box", [0.11, 0.06, -0.04], [0.14, 0.1, 0.24], boots),
    ]}


def stand(rifles):
    # The rifles lie across the stand's top, muzzle to the right.
    return {"name": "Stand", "position": [0.45, 0, 0.9], "children": [
        mesh("Post", "cylinder", [0, 0.4, 0], [0.08, 0.4, 0.08], [0.20, 0.15, 0.10]),
        mesh("Plinth", "cylinder", [0, 0.82, 0], [0.75, 0.03, 0.45], [0.30, 0.22, 0.15]),
        {"name": "Rifles", "position": [0, 0.92, 0], "rotation": [0, 90, 0], "scale": [1.25, 1.25, 1.25], "children": rifles},
    ]}


def world3d():
    return [
        node("Settings", [{"type": "RenderSettings", "ambient": [0.45, 0.47, 0.5], "skyTop": [0.12, 0.18, 0.16],
                           "skyHorizon": [0.30, 0.36, 0.30], "skyBottom": [0.1, 0.12, 0.1]}]),
        {"name": "Sun", "rotation": [40, 150, 0], "components": [{"type": "Light", "color": [1, 0.95, 0.86], "intensity": 1.0}]},
        {"name": "MenuCamera", "tag": "MainCamera", "position": [0.6, 1.3, -2.4], "rotation": [10, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "nearClip": 0.05, "farClip": 100}]},
        mesh("Floor", "box", [0, -0.05, 2], [8, 0.1, 8], [0.20, 0.26, 0.20]),
    ]


def ad_service():
    """The first ad service: its banner polls from each visit of the menu until the service has one,
    long enough to show (the start scene is left at once); the hunts ask it for interstitials."""
    return node("AdService", [{"type": "AdManager", "gameId": "3265012", "bannerPlacementID": "banner",
                               "interstitialPlacementID": "video"}])


def main_menu():
    rifles = stand_rifles()
    menu = "Menu"
    left = (0, 0.5)
    normal = node("Normal", [rect(stretch=(0, 0))], [
        text("Title", "SCOPEHUNT", anchor=(0, 0), pos=(48, 36), size=(520, 90), font=64, align=0, color=GOLD),
        button("Missions", "Missions", left, (60, -210), (320, 62), menu, "tomissionmode", font=28),
        button("Survival", "Survival", left, (60, -138), (320, 62), "", "", scene="survival_select", font=28),
        button("QuickHunt", "Quick hunt", left, (60, -66), (320, 62), menu, "Game_Start", font=24),
        button("Weapon", "Weapons", left, (60, 6), (155, 62), menu, "weapon_scene"),
        button("Character", "Character", left, (225, 6), (155, 62), menu, "char_scene"),
        button("GoldShop", "Gold shop", left, (60, 78), (320, 62), "", "", door="toshop"),
        button("Options", "Options", left, (60, 150), (155, 62), menu, "tooption"),
        button("Exit", "Exit", left, (225, 150), (155, 62), menu, "toexit_btn"),
    ])
    for b in normal["children"][1:]:
        b["components"][0]["pivot"] = [0, 0.5]
    exit_panel = node("Exit", [rect((0.5, 0.5), (0, 0), (560, 260)), panel_sprite()], [
        text("Question", "Leave Scopehunt?", pos=(0, -60), size=(500, 60), font=34, color=INK, outline=False),
        button("Yes", "Leave", (0.5, 0.5), (-120, 50), (200, 64), menu, "toexit"),
        first_selected(button("No", "Stay", (0.5, 0.5), (120, 50), (200, 64), menu, "tono")),
    ], active=False)
    return scene([
        music(0),
        *world3d(),
        stand(rifles),
        hunter(),
        ad_service(),
        node(menu, [{"type": "Main_Script",
                     "gunob": [f"Stand/Rifles/{r['name']}" for r in rifles],
                     "charmat": hunt_skins(),
                     "playerob": [f"Hunter/{p}" for p in HUNTER_PARTS],
                     "UI_NORMAL": "Canvas/Normal", "UI_EXIT": "Canvas/Exit", "UI_OPTION": "Canvas/Options"}]),
        canvas([normal, {"name": "GoldCounter", "template": "Armory/GoldCounter"}, exit_panel, options_panel(menu)],
               background=None),
    ])


def options_panel(menu):
    o = "Canvas/Options"
    rows = []
    for i, name in enumerate(LANGUAGES):
        col, row = i % 3, i // 3
        rows.append(button(f"Language{i}", name, (0.5, 0), (-330 + col * 150, 110 + row * 56), (140, 48), menu, "tolanguage",
                           num=i, font=20))
    def slider(name, caption, y, down, up):
        return [
            text(f"{name}Caption", caption, anchor=(0.5, 0), pos=(250, y - 30), size=(360, 30), font=22, color=INK, outline=False),
            button(f"{name}Down", "−", (0.5, 0), (110, y + 8), (48, 48), o, down, font=28),
            node(name, [rect((0.5, 0), (250, y + 8), (200, 24)),
                        {"type": "Slider", "value": 0.4, "interactive": True, "thumb": True, "thumbSize": [18, 34],
                         "fillColor": "#4a8fbf"}, {"type": "HitArea"}]),
            button(f"{name}Up", "+", (0.5, 0), (390, y + 8), (48, 48), o, up, font=28),
        ]
    toggles = [("Music", "toggleMusic"), ("Fullscreen", "toggleFullscreen"), ("LeftHanded", "toggleLeftHanded"),
               ("BulletCamera", "toggleBulletCamera"), ("HuntGuide", "showHuntGuide")]
    switch = [button(n, n, (0.5, 0), (-255 + (i % 3) * 255, 330 + (i // 3) * 60), (240, 50), o, fn, font=20)
              for i, (n, fn) in enumerate(toggles)]
    panel = node("Options", [rect((0.5, 0.5), (0, 0), (900, 560)), panel_sprite(),
                             {"type": "OptionsPanel", "sensitivity": f"{o}/Sensitivity", "volume": f"{o}/Volume",
                              "musicLabel": f"{o}/Music/Caption", "fullscreenLabel": f"{o}/Fullscreen/Caption",
                              "leftHandedLabel": f"{o}/LeftHanded/Caption", "bulletCameraLabel": f"{o}/BulletCamera/Caption",
                              "huntGuideLabel": f"{o}/HuntGuide/Caption"}], [
        text("Heading", "Options", anchor=(0.5, 0), pos=(0, 24), size=(800, 50), font=36, color=INK, outline=False),
        text("LanguageCaption", "Language", anchor=(0.5, 0), pos=(-180, 78), size=(500, 30), font=22, color=INK, outline=False),
        *rows,
        *slider("Sensitivity", "Aiming sensitivity", 120, "sensitivityDown", "sensitivityUp"),
        *slider("Volume", "Sound volume", 220, "volumeDown", "volumeUp"),
        *switch,
        button("Page", "Community page", (0.5, 1), (-150, -40), (260, 54), menu, "tofacebook", font=20),
        button("Done", "Done", (0.5, 1), (150, -40), (260, 54), menu, "tono", font=24),
    ], active=False)
    return panel


# --- stage select -------------------------------------------------------------------------

def stage_select():
    sel = "StageSelect"
    pages, paths = [], []
    for c, (title, stages) in enumerate(CHAPTERS):
        slots, buttons = [], []
        for k, s in enumerate(stages):
            col, row = k % 4, k // 4
            pos = (-360 + col * 240, -65 + row * 130)
            slots.append(node(f"Locked{s}", [rect((0.5, 0.5), pos, (210, 90)), sprite("#3a463c", "ui/button")],
                              [node("Caption", [rect(stretch=(0, 0)), label("locked", 20, 4, "#8a968c")])]))
            buttons.append(button(f"Stage{s}", f"Stage {s}", (0.5, 0.5), pos, (210, 90), sel, "gamestart", num=s, font=28))
            paths.append(f"Canvas/Chapter{c}/Stage{s}")
        pages.append(node(f"Chapter{c}", [rect(stretch=(0, 0))],
                          [text("Title", title, anchor=(0.5, 0), pos=(0, 40), size=(900, 60), font=40, color=GOLD)]
                          + slots + buttons))
    return scene([
        music(0),
        back_key("main"),
        node(sel, [{"type": "stage_select_script", "max_chap": len(CHAPTERS),
                    "stageob": [f"Canvas/Chapter{c}" for c in range(len(CHAPTERS))],
                    "btn_stage": paths, "max_stage": len(paths)}]),
        canvas(pages + [
            button("Left", "◀", (0, 0.5), (70, 0), (80, 120), sel, "btn_left", font=36),
            button("Right", "▶", (1, 0.5), (-70, 0), (80, 120), sel, "btn_right", font=36),
            button("Back", "Back", (0, 1), (130, -50), (200, 60), sel, "tomainsc"),
        ]),
    ])


# --- survival map select ------------------------------------------------------------------

def survival_select():
    sel = "SurvivalSelect"
    panels = []
    for i, (name, blurb) in enumerate(MAPS):
        panels.append(node(f"Map{i}", [rect((0.5, 0.5), (0, -5), (760, 500)), panel_sprite()], [
            text("Name", name, anchor=(0.5, 0), pos=(0, 24), size=(700, 60), font=44, color=INK, outline=False),
            # Drawn from the map by scripts/draw-maps.py.
            node("Picture", [rect((0.5, 0), (0, 96), (640, 180), (0.5, 0)), {"type": "Sprite", "image": f"Survival/SM{i + 1}"}]),
            text("About", blurb, anchor=(0.5, 0), pos=(0, 284), size=(700, 60), font=22, color=INK, outline=False),
            node("Best", [rect((0.5, 0), (0, 346), (700, 34)), label("", 26, 4, GOLD_INK),
                          {"type": "BestKills", "key": f"max_score_{i}"}]),
            button("Start", "Hunt here", (0.5, 1), (0, -40), (260, 60), sel, "tosurvival", num=i, font=28),
        ]))
    return scene([
        music(0),
        back_key("main"),
        node(sel, [{"type": "SurSelect", "MapOb": [f"Canvas/Map{i}" for i in range(len(MAPS))]}]),
        canvas([text("Title", "Survival", anchor=(0.5, 0), pos=(0, 20), size=(600, 60), font=40, color=GOLD)] + panels + [
            button("Left", "◀", (0, 0.5), (90, 0), (80, 120), sel, "LeftBtn", font=36),
            button("Right", "▶", (1, 0.5), (-90, 0), (80, 120), sel, "RightBtn", font=36),
            button("Back", "Back", (0, 1), (130, -50), (200, 60), "", "", scene="main"),
        ]),
    ])


# --- loading screens ----------------------------------------------------------------------

def loading_screen(caption, timer, music_state):
    """`timer` is the screen's timer component (its type and fields)."""
    return scene([
        music(music_state),
        node("Loading", [timer]),
        node("Progress", [{"type": "LoadingBar", "timer": "Loading", "bar": "Canvas/Bar"}]),
        canvas([
            text("Text", caption, pos=(0, -40), size=(800, 80), font=40),
            node("Bar", [rect((0.5, 0.5), (0, 40), (640, 22)),
                         {"type": "Slider", "value": 0, "fillColor": "#5fbf4a", "backgroundColor": [0.15, 0.18, 0.15, 1]}]),
        ]),
    ])


def write(name, data):
    path = output_folder(sys.argv[1:]) / "scenes" / f"{name}.json"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(data), encoding="utf-8")


write("logo", logo())
write("main", main_menu())
write("stage_select", stage_select())
write("survival_select", survival_select())
write("loading_tomain", loading_screen("Back to the lodge…", {"type": "loading", "nexttime": 1.5, "nextscene": "main"}, 0))
write("loading_tomission", loading_screen("Loading the hunt…", {"type": "loading", "nexttime": 1.5, "nextscene": "game_mission"}, 1))
write("loading_tosurvival", loading_screen("Loading the hunt…", {"type": "loading_sur", "nexttime": 1.5, "nextscene": "game_survival"}, 1))
