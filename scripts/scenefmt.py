#!/usr/bin/env python3
"""The one layout of the game's scene and template files, so they can be read and diffed.

  scripts/scenefmt.py [FILE ...]          rewrite the files (default: every .json in assets/)
  scripts/scenefmt.py --check [FILE ...]  list files not in this layout; exit 1 if any

Generators import `dumps` from here instead of writing JSON themselves, and `output_folder`
for where to write: assets/, or the folder after `--out` (the tests regenerate into a
temporary folder and compare). They always read their inputs from assets/.

The layout: two-space indents; an object or array is written on one line when that line stays
within WIDTH columns and holds no scene object (a position, a colour, a material, a short
component); otherwise one member per line. A long list of plain values is
wrapped into as few lines as fit. Values, key order and number spelling are kept as loaded.
"""
import json
import pathlib
import sys

WIDTH = 110
INDENT = "  "


def _scalar(v):
    return not isinstance(v, (dict, list))


def _inline(v):
    if isinstance(v, dict):
        return "{" + ", ".join(json.dumps(k, ensure_ascii=False) + ": " + _inline(x) for k, x in v.items()) + "}"
    if isinstance(v, list):
        return "[" + ", ".join(_inline(x) for x in v) + "]"
    return json.dumps(v, ensure_ascii=False)


def _format(v, level, prefix_len):
    one_line = _inline(v)
    pad = INDENT * level
    if _scalar(v) or (not _holds_scene_object(v) and prefix_len + len(one_line) <= WIDTH):
        return one_line
    inner = INDENT * (level + 1)
    if isinstance(v, list) and all(_scalar(x) for x in v):
        return _wrap_plain_list(v, level)
    if isinstance(v, list):
        items = [inner + _format(x, level + 1, len(inner)) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    lines = []
    for k, x in v.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        lines.append(inner + key + _format(x, level + 1, len(inner) + len(key)))
    return "{\n" + ",\n".join(lines) + "\n" + pad + "}"


def _holds_scene_object(v):
    # A scene object (it has components or children) always gets lines of its own, however
    # short, so every object of a scene starts a line and diffs name it.
    if isinstance(v, dict):
        return "components" in v or "children" in v or "objects" in v or any(_holds_scene_object(x) for x in v.values())
    if isinstance(v, list):
        return any(_holds_scene_object(x) for x in v)
    return False


def _wrap_plain_list(v, level):
    inner = INDENT * (level + 1)
    lines, line = [], ""
    for x in v:
        piece = json.dumps(x, ensure_ascii=False)
        if line and len(inner) + len(line) + 2 + len(piece) > WIDTH:
            lines.append(inner + line + ",")
            line = piece
        else:
            line = piece if not line else line + ", " + piece
    lines.append(inner + line)
    return "[\n" + "\n".join(lines) + "\n" + INDENT * level + "]"


def dumps(data):
    """The file text of one scene or template in the game's layout."""
    return _format(data, 0, 0) + "\n"


ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def output_folder(argv):
    """The folder a generator writes into: the one after `--out` in argv, else assets/."""
    if "--out" not in argv:
        return ASSETS
    i = argv.index("--out")
    if i + 1 == len(argv):
        sys.exit("--out needs a folder")
    return pathlib.Path(argv[i + 1])


def _asset_files():
    return sorted(ASSETS.rglob("*.json"))


def main(argv):
    check = "--check" in argv
    files = [pathlib.Path(a) for a in argv if a != "--check"] or _asset_files()
    off = []
    for path in files:
        text = path.read_text(encoding="utf-8")
        try:
            data = json.loads(text)
        except json.JSONDecodeError as e:
            print(f"{path}: not JSON: {e}", file=sys.stderr)
            off.append(path)
            continue
        want = dumps(data)
        if text != want:
            if check:
                off.append(path)
            else:
                path.write_text(want, encoding="utf-8")
    for path in off:
        print(f"{path}: not in the scene-file layout (run scripts/scenefmt.py {path})")
    return 1 if off else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
