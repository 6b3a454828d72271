#!/usr/bin/env python3
"""Writes the armory's scenes and templates: assets/scenes/weapon.json, char.json, shop.json and
freegold.json, the hunter figure (assets/templates/Armory/Hunter.json) and the gold counter any
canvas can carry (assets/templates/Armory/GoldCounter.json).

The rifles on the weapon screen's turntable are the rig's models (Armory/Rifle0..10, written by
make-rig.py). Layouts are in the canvases' 1280 x 720 virtual pixels; run this again after
changing them."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from scenefmt import dumps, output_folder  # noqa: E402

BACKGROUND, PANEL, INK, PALE, GOLD, RED = "#1c2620", "#33443a", "#1b1b1b", "#eef2e6", "#f2c14e", "#b8322a"
COIN_ON_GOLD = "#9a6a1c"  # a coin that stands out on a gold control
WEAPONS, SKINS = 11, 21


def rect(amin, amax, pos, size, pivot=(0.5, 0.5), depth=0):
    r = {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax), "position": list(pos), "size": list(size),
         "pivot": list(pivot)}
    if depth:
        r["depth"] = depth
    return r


def fill(depth=0, inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-inset, -inset), depth=depth)


def label(text, size, align=4, color=PALE, outline=False):
    out = {"type": "Label", "text": text, "fontSize": size, "alignment": align, "color": color}
    if outline:
        out.update({"outline": True, "outlineColor": "#000000"})
    return out


def panel(color=PANEL):
    return {"type": "Sprite", "image": "ui/panel", "color": color, "sliced": True, "borderMin": [16, 16],
            "borderMax": [16, 16], "imageSize": [64, 64]}


def button_sprite(color="#e8e8e8"):
    return {"type": "Sprite", "image": "ui/button", "color": color, "sliced": True, "borderMin": [12, 12],
            "borderMax": [12, 12], "imageSize": [64, 64]}


def obj(name, components, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def button(name, r, text, message, size=28, color="#e8e8e8", text_color=INK, extra=None, click=None):
    """A control: sprite, hit area and its message (the UI rings the focused one); with `click`
    (the path of a screen's audio source) its click is heard."""
    caption = obj("Caption", [fill(inset=16), label(text, size, color=text_color)])
    comps = [r, button_sprite(color), {"type": "HitArea"}, message]
    if click:
        comps.append({"type": "ClickSound", "source": click, "clip": "armory/click"})
    return obj(name, comps, [caption] + (extra or []))


def send(target, function, num=None):
    if num is None:
        return {"type": "Button", "target": target, "functionName": function, "trigger": 0}
    return {"type": "UIButtonMessageInt", "target": target, "functionName": function, "trigger": 0, "num": num}


def coin(pos, size=30, color=GOLD):
    return obj("Coin", [rect((0, 0.5), (0, 0.5), pos, (size, size), pivot=(0, 0.5)), button_sprite(color)])


def background():
    return obj("Background", [fill(depth=-10), {"type": "Sprite", "color": BACKGROUND}])


def title(text):
    return obj("Title", [rect((0.5, 0), (0.5, 0), (0, 24), (600, 64), pivot=(0.5, 0)), label(text, 44, outline=True)])


def gold_counter():
    return {"name": "GoldCounter", "components": [
        rect((1, 0), (1, 0), (-24, 20), (280, 68), pivot=(1, 0)), panel("#26332b")],
        "children": [
            coin((18, 0), 34),
            obj("Value", [rect((0, 0), (1, 1), (30, 0), (-76, 0)), label("0", 34, align=5, color=GOLD), {"type": "gold_label"}])]}


def shop_door(click):
    """A "+" beside the gold counter: more gold, in the shop."""
    return button("ToShop", rect((1, 0), (1, 0), (-316, 20), (68, 68), pivot=(1, 0)), "+", {"type": "toshop"}, 40,
                  color=GOLD, click=click)


SOUNDS = "Screen"  # the weapon and character screens' audio source; the shop's and free gold's is "Sounds"


def nameplate(at, size, name_font=34, about_font=22, align=3):
    """The catalogue's name and line for what is shown."""
    return obj("Plate", [rect((0, 0), (0, 0), at, size, pivot=(0, 0))], [
        obj("Name", [rect((0, 0), (1, 0), (0, 0), (0, name_font + 10), pivot=(0, 0)), label("", name_font, align=align, color=GOLD, outline=True)]),
        obj("About", [rect((0, 0), (1, 0), (0, name_font + 14), (0, about_font + 12), pivot=(0, 0)), label("", about_font, align=align, color=PALE)])])


def dialog(name, children):
    """A card over a dimmed screen; the dim takes the clicks meant for the screen under it."""
    card = obj("Card", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (680, 270)), panel("#26332b")], children)
    return obj(name, [fill(depth=50), {"type": "Sprite", "color": [0, 0, 0, 0.6]}, {"type": "HitArea"}, {"type": "Modal"}],
               [card], active=False)


def purchase_prompt():
    """What a purchase says: the gold it lacks, with the way to the shop, and a question before a dear one."""
    p = "Canvas/Prompt"
    text = lambda name: obj(name, [rect((0, 0), (1, 0), (0, 40), (-48, 90), pivot=(0.5, 0)), label("", 32, outline=True)])
    left, right = rect((0.5, 1), (0.5, 1), (-150, -30), (260, 80), pivot=(0.5, 1)), rect((0.5, 1), (0.5, 1), (150, -30), (260, 80), pivot=(0.5, 1))
    short = dialog("Short", [text("Text"),
                             button("GetGold", left, "GET GOLD", {"type": "toshop"}, 30, color=GOLD, click=SOUNDS),
                             first_selected(button("Close", right, "CLOSE", send(p, "close"), 30, click=SOUNDS))])
    ask = dialog("Ask", [text("Text"),
                         button("Yes", left, "YES", send(p, "confirm"), 30, color=GOLD),
                         first_selected(button("No", right, "NO", send(p, "cancel"), 30, click=SOUNDS))])
    return obj("Prompt", [fill(), {"type": "PurchasePrompt", "shortob": f"{p}/Short", "short_label": f"{p}/Short/Card/Text",
                                   "askob": f"{p}/Ask", "ask_label": f"{p}/Ask/Card/Text", "askAbove": 1000}],
               [short, ask])


def first_selected(widget):
    """The dialog's safe choice: keys and the pad start there."""
    widget["components"].append({"type": "FirstSelected"})
    return widget


def canvas(children, backdrop=True):
    """A screen's canvas; over a 3D stage it has no backdrop, so the stage shows through."""
    return obj("Canvas", [{"type": "UiRoot", "referenceResolution": [1280, 720]}], ([background()] if backdrop else []) + children)


def stage_3d(camera_pos, camera_rot, stand_y):
    return [
        obj("Settings", [{"type": "RenderSettings", "ambient": [0.5, 0.52, 0.55], "fog": False,
                          "skyTop": [0.11, 0.15, 0.12], "skyHorizon": [0.2, 0.26, 0.22], "skyBottom": [0.08, 0.1, 0.09]}]),
        {"name": "Sun", "rotation": [40, 30, 0], "components": [{"type": "Light", "color": [1, 0.97, 0.9], "intensity": 1.0}]},
        {"name": "Maincam", "tag": "MainCamera", "position": camera_pos, "rotation": camera_rot,
         "components": [{"type": "Camera", "fieldOfView": 40, "nearClip": 0.05, "farClip": 100}]},
        {"name": "Stand", "position": [0, stand_y, 0], "scale": [0.6, 0.03, 0.6],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": {"color": [0.42, 0.4, 0.36]}}]},
    ]


def drag_area(turntable):
    """The area over the model: dragging on it turns the model."""
    return obj("DragArea", [rect((0, 0), (0, 0), (24, 110), (720, 480), pivot=(0, 0), depth=-5), {"type": "HitArea"},
                            {"type": "TouchRotation", "Playerob": turntable, "MoveSpeed": 25}],
               [obj("Hint", [rect((0.5, 1), (0.5, 1), (0, -8), (600, 36), pivot=(0.5, 1)),
                             label("drag to turn", 22, color="#a9b5a4")])])


def browse_buttons(target, left, right):
    return [button("Prev", rect((0, 0), (0, 0), (40, 380), (88, 88), pivot=(0, 0.5)), "◀", send(target, left), 40),
            button("Next", rect((0, 0), (0, 0), (656, 380), (88, 88), pivot=(0, 0.5)), "▶", send(target, right), 40)]


def back_button(message, text="◀ BACK", click=SOUNDS):
    return button("Back", rect((0, 0), (0, 0), (24, 20), (200, 68), pivot=(0, 0)), text, message, 28, click=click)


def lock_sign(y=170):
    """Over the rifle's turntable; under the hunter's feet, clear of his head."""
    return obj("Lock", [rect((0, 0), (0, 0), (384, y), (230, 64)), panel(RED)],
               [obj("Text", [fill(), label("LOCKED", 32, outline=True)])])


def stat_row(name, y):
    path = f"Canvas/Panel/{name}"
    return obj(name, [rect((0, 0), (1, 0), (0, y), (-48, 70), pivot=(0.5, 0))], [
        obj("Name", [rect((0, 0), (0.5, 0), (0, 0), (0, 34), pivot=(0, 0)), label(name.upper(), 26, align=3)]),
        obj("Value", [rect((0.5, 0), (1, 0), (0, 0), (0, 34), pivot=(1, 0)), label("0", 30, align=5, color=GOLD)]),
        obj("Bar", [rect((0, 0), (1, 0), (0, 44), (0, 20), pivot=(0, 0)),
                    {"type": "Slider", "value": 0, "fillColor": "#7fc15a", "backgroundColor": "#1a221d"}])]), path


def price_button(name, text, function, price_name):
    extra = [coin((-150, 0), color=COIN_ON_GOLD), obj(price_name, [rect((1, 0), (1, 1), (-20, 0), (120, 0), pivot=(1, 0.5)),
                                                 label("0", 30, align=5, color=INK)])]
    b = button(name, rect((0.5, 1), (0.5, 1), (0, -28), (420, 80), pivot=(0.5, 1)), text,
               send("Screen", function), 30, color=GOLD, extra=extra)
    b["children"][0]["components"][0] = rect((0, 0), (0.55, 1), (16, 0), (0, 0), pivot=(0, 0.5))
    b["children"][0]["components"][1]["alignment"] = 3
    b["children"][1]["components"][0] = rect((1, 0.5), (1, 0.5), (-150, 0), (30, 30), pivot=(0, 0.5))
    return b


def weapon_scene():
    rows, paths = zip(*[stat_row(n, y) for n, y in (("Damage", 120), ("Ammo", 210), ("Range", 300))])
    level = obj("Level", [rect((0, 0), (1, 0), (0, 40), (-48, 56), pivot=(0.5, 0)), label("LV. 0", 40, color=GOLD, outline=True)])
    panel_obj = obj("Panel", [rect((1, 0), (1, 0), (-24, 110), (480, 560), pivot=(1, 0)), panel()],
                    [level] + list(rows) + [price_button("Buy", "BUY", "buygun", "Price"),
                                            price_button("Upgrade", "UPGRADE", "upgradegun", "Price")])
    screen = {"type": "weapon_script", "weapon": [f"Turntable/Rifle{i}" for i in range(WEAPONS)],
              "damage_ui": f"{paths[0]}/Value", "ammo_ui": f"{paths[1]}/Value", "range_ui": f"{paths[2]}/Value",
              "damage_bar": f"{paths[0]}/Bar", "ammo_bar": f"{paths[1]}/Bar", "range_bar": f"{paths[2]}/Bar",
              "lockob": "Canvas/Lock", "buyob": "Canvas/Panel/Buy", "upgradeob": "Canvas/Panel/Upgrade",
              "price_label": "Canvas/Panel/Buy/Price", "upgrade_label": "Canvas/Panel/Upgrade/Price",
              "upgrade_num": "Canvas/Panel/Level", "sfx_buy": "armory/buy", "sfx_error": "armory/error",
              "sfx_click": "armory/click", "name_label": "Canvas/Plate/Name", "about_label": "Canvas/Plate/About",
              "prompt": "Canvas/Prompt"}
    turntable = {"name": "Turntable", "rotation": [0, 90, 0], "components": [{"type": "Weapon_Rotate", "rot_speed": 0.4}],
                 "children": [{"name": f"Rifle{i}", "template": f"Armory/Rifle{i}", "active": False} for i in range(WEAPONS)]}
    ui = canvas([title("ARMORY"), {"name": "GoldCounter", "template": "Armory/GoldCounter"}, shop_door(SOUNDS),
                 back_button(send("Screen", "tomain")), drag_area("Turntable"), lock_sign(), nameplate((24, 598), (720, 100))]
                + browse_buttons("Screen", "toleft", "toright") + [panel_obj, purchase_prompt()], backdrop=False)
    screen_obj = obj("Screen", [screen, {"type": "AudioSource"}, {"type": "ArmorySounds"}])
    return {"objects": stage_3d([0.5, 0.24, -1.85], [6, 0, 0], -0.16) + [turntable, screen_obj, ui]}


SKIN_COLOURS = [  # skin 0 and 1 are the first run's; the rest are bought
    [0.35, 0.38, 0.30], [0.45, 0.36, 0.25], [0.55, 0.52, 0.40], [0.25, 0.32, 0.22], [0.62, 0.6, 0.56],
    [0.2, 0.22, 0.28], [0.55, 0.2, 0.18], [0.75, 0.55, 0.2], [0.2, 0.35, 0.5], [0.9, 0.9, 0.92],
    [0.12, 0.12, 0.12], [0.45, 0.5, 0.2], [0.6, 0.3, 0.55], [0.3, 0.55, 0.55], [0.85, 0.4, 0.1],
    [0.95, 0.8, 0.3], [0.5, 0.1, 0.1], [0.1, 0.3, 0.15], [0.4, 0.45, 0.6], [0.7, 0.7, 0.3], [0.98, 0.72, 0.08],
]
PAINTED = ["Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"]


def part(name, mesh, pos, scale, color):
    return {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": mesh, "material": {"color": color}}]}


def hunter():
    skin = SKIN_COLOURS[0]
    return {"name": "Hunter", "children": [
        part("Head", "sphere", [0, 1.62, 0], [0.24, 0.26, 0.24], skin),
        part("Torso", "box", [0, 1.18, 0], [0.46, 0.62, 0.26], skin),
        part("ArmL", "capsule", [-0.31, 1.15, 0], [0.12, 0.32, 0.12], skin),
        part("ArmR", "capsule", [0.31, 1.15, 0], [0.12, 0.32, 0.12], skin),
        part("LegL", "box", [-0.12, 0.45, 0], [0.17, 0.84, 0.2], skin),
        part("LegR", "box", [0.12, 0.45, 0], [0.17, 0.84, 0.2], skin),
        # Hat, face and boots keep their own colours whatever the skin.
        part("Hat", "cylinder", [0, 1.77, 0], [0.3, 0.05, 0.3], [0.2, 0.15, 0.1]),
        part("Face", "box", [0, 1.6, -0.11], [0.16, 0.1, 0.04], [0.85, 0.68, 0.55]),
        part("BootL", "box", [-0.12, 0.04, -0.03], [0.19, 0.1, 0.28], [0.1, 0.08, 0.06]),
        part("BootR", "box", [0.12, 0.04, -0.03], [0.19, 0.1, 0.28], [0.1, 0.08, 0.06])]}


def char_scene():
    price = obj("Price", [rect((0, 0), (1, 0), (0, 140), (-48, 70), pivot=(0.5, 0))], [
        obj("Name", [rect((0, 0), (0.5, 1), (0, 0), (0, 0), pivot=(0, 0.5)), label("PRICE", 28, align=3)]),
        coin((250, 0), 34),
        obj("Value", [rect((0.5, 0), (1, 1), (0, 0), (0, 0), pivot=(1, 0.5)), label("0", 40, align=5, color=GOLD)])])
    note = nameplate((24, 30), (432, 90), name_font=32, about_font=18, align=4)
    buy = price_button("Buy", "BUY", "buychar", "Cost")
    buy["children"] = buy["children"][:1]  # the price shows above; the button says only BUY
    buy["children"][0]["components"][0] = fill(inset=16)
    buy["children"][0]["components"][1]["alignment"] = 4
    # Under the buy control, so it shows only once the skin is owned.
    owned = obj("Owned", [rect((0.5, 1), (0.5, 1), (0, -28), (420, 80), pivot=(0.5, 1)), label("OWNED", 34, color="#9fd67f")])
    panel_obj = obj("Panel", [rect((1, 0), (1, 0), (-24, 110), (480, 400), pivot=(1, 0)), panel()], [note, price, owned, buy])
    screen = {"type": "char_Script", "playerskin": [{"color": c} for c in SKIN_COLOURS],
              "playerob": [f"Turntable/Hunter/{p}" for p in PAINTED], "needgold": "Canvas/Panel/Price/Value",
              "lockob": "Canvas/Lock", "buyob": "Canvas/Panel/Buy", "sfx_buy": "armory/buy", "sfx_error": "armory/error",
              "name_label": "Canvas/Panel/Plate/Name", "about_label": "Canvas/Panel/Plate/About", "prompt": "Canvas/Prompt"}
    turntable = {"name": "Turntable", "rotation": [0, 0, 0], "components": [{"type": "Weapon_Rotate", "rot_speed": 0.3}],
                 "children": [{"name": "Hunter", "template": "Armory/Hunter"}]}
    ui = canvas([title("HUNTER"), {"name": "GoldCounter", "template": "Armory/GoldCounter"}, shop_door(SOUNDS),
                 back_button(send("Screen", "tomainbtn")), drag_area("Turntable"), lock_sign(620)]
                + browse_buttons("Screen", "leftbtn", "rightbtn") + [panel_obj, purchase_prompt()], backdrop=False)
    screen_obj = obj("Screen", [screen, {"type": "AudioSource"}, {"type": "ArmorySounds"}])
    return {"objects": stage_3d([1.0, 1.05, -5.2], [2, 0, 0], 0) + [turntable, screen_obj, ui]}


PACKS = [1500, 7500, 15000, 30000]


def pack_card(i, gold):
    face = [obj("Amount", [rect((0, 0), (1, 0), (0, 40), (0, 60), pivot=(0.5, 0)), label(f"+{gold:,}", 48, color=INK)]),
            obj("Unit", [rect((0, 0), (1, 0), (0, 104), (0, 36), pivot=(0.5, 0)), label("GOLD", 30, color=INK)]),
            obj("Free", [rect((0, 1), (1, 1), (0, -24), (-24, 70), pivot=(0.5, 1)),
                         label("FREE: NO PAYMENT\ntap to add", 22, color="#3b3b3b")])]
    card = button(f"Pack{i}", rect((0.5, 0.5), (0.5, 0.5), ((i - 1.5) * 300, 20), (270, 330)), "",
                  send("Shop", "GETGOLD", i), color=GOLD, extra=face, click="Sounds")
    card["children"] = face
    return card


def shop_scene():
    tabs = obj("Tabs", [rect((0.5, 0), (0.5, 0), (0, 110), (640, 72), pivot=(0.5, 0))], [
        button("Tab0", rect((0, 0), (0, 1), (0, 0), (300, 0), pivot=(0, 0)), "FREE GOLD",
               send("Shop", "TOBTNSELECT", 0), click="Sounds"),
        button("Tab1", rect((1, 0), (1, 1), (0, 0), (300, 0), pivot=(1, 0)), "GOLD PACKS",
               send("Shop", "TOBTNSELECT", 1), click="Sounds")])
    free_page = obj("Free", [fill()], [
        obj("Text", [rect((0.5, 0.5), (0.5, 0.5), (0, -60), (900, 120)),
                     label("Watch a video to its end and 1000 gold is yours.", 32)]),
        button("ToVideo", rect((0.5, 0.5), (0.5, 0.5), (0, 60), (480, 90)), "TO THE VIDEOS ▶",
               {"type": "tofreegold"}, 32, color=GOLD, click="Sounds")])
    note = obj("Note", [rect((0.5, 0), (0.5, 0), (0, 40), (1000, 40), pivot=(0.5, 0)),
                        label("Tap a pack and its gold is added at once: this game takes no payment.", 26, color="#c9d3c3")])
    packs_page = obj("Packs", [fill()], [note] + [pack_card(i, g) for i, g in enumerate(PACKS)])
    pages = obj("Pages", [rect((0, 0), (1, 1), (0, 100), (0, -200))], [free_page, packs_page])
    shop = {"type": "shop_script", "Sprite_Btn": ["Canvas/Tabs/Tab0", "Canvas/Tabs/Tab1"],
            "UI_FORM": ["Canvas/Pages/Free", "Canvas/Pages/Packs"], "ShopState": 1}
    ui = canvas([title("GOLD SHOP"), {"name": "GoldCounter", "template": "Armory/GoldCounter"},
                 back_button(send("Shop", "tomain"), click="Sounds"), tabs, pages])
    return {"objects": [obj("Shop", [shop]), sounds(), ui]}


def sounds():
    """A screen's audio source, with the armory's sounds put in the library."""
    return obj("Sounds", [{"type": "AudioSource"}, {"type": "ArmorySounds"}])


def spinner(name, centre, radius=22, dots=8, dot=9):
    """A ring of dots whose light goes round while something loads."""
    ring = []
    for i in range(dots):
        a = 2 * math.pi * i / dots
        pos = (round(radius * math.sin(a), 2), round(-radius * math.cos(a), 2))
        ring.append(obj(f"Dot{i}", [rect((0.5, 0.5), (0.5, 0.5), pos, (dot, dot)), button_sprite(INK)]))
    return obj(name, [rect((0, 0.5), (0, 0.5), centre, (2 * radius + dot, 2 * radius + dot)),
                      {"type": "LoadingDots", "dots": [f"Canvas/Watch/Loading/{name}/Dot{i}" for i in range(dots)],
                       "period": 1.0, "lit": INK, "dim": [0.1, 0.1, 0.1, 0.15]}], ring)


def freegold_scene():
    loading = obj("Loading", [fill()], [
        spinner("Spinner", (70, 0)),
        obj("Text", [rect((0, 0), (1, 1), (40, 0), (-140, 0)), label("Loading a video…", 34, color=INK)])], active=False)
    watch = button("Watch", rect((0.5, 0.5), (0.5, 0.5), (0, 50), (640, 100)), "WATCH A VIDEO: +1000 GOLD",
                   send("Video", "ViewVideo"), 34, color=GOLD, click="Sounds", extra=[loading])
    video = obj("Video", [{"type": "ShowVideoAd", "whenReady": ["Canvas/Watch/Caption"],
                           "whenLoading": ["Canvas/Watch/Loading", "Canvas/Later"]}])
    body = [
        obj("Text", [rect((0.5, 0.5), (0.5, 0.5), (0, -90), (1000, 120)),
                     label("A video from our ad partner. Watch it to the end\nand 1000 gold is added to your purse.", 30)]),
        watch,
        obj("Later", [rect((0.5, 0.5), (0.5, 0.5), (0, 150), (1000, 60)),
                      label("The next video is on its way: the button says when it is ready.", 24, color="#a9b5a4")],
            active=False)]
    ui = canvas([title("FREE GOLD"), {"name": "GoldCounter", "template": "Armory/GoldCounter"},
                 back_button({"type": "toshop_free"}, "◀ SHOP", click="Sounds")] + body)
    return {"objects": [video, sounds(), ui]}


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(data), encoding="utf-8")


assets = output_folder(sys.argv[1:])
write(assets / "templates" / "Armory" / "Hunter.json", hunter())
write(assets / "templates" / "Armory" / "GoldCounter.json", gold_counter())
for name, scene in (("weapon", weapon_scene()), ("char", char_scene()), ("shop", shop_scene()), ("freegold", freegold_scene())):
    write(assets / "scenes" / f"{name}.json", scene)
