"""The player's texts for the generators: the English string table (assets/strings/en.json) read
back by text, so a generated Label that shows one of its texts names the text's id ("textId")
and the game shows it in the player's language. A text with no entry stays as written (numbers,
symbols, the game's name)."""
import json
import pathlib

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
_ENGLISH = json.loads((ASSETS / "strings" / "en.json").read_text(encoding="utf-8"))
# The first id of each English text: one text may stand under several ids.
_IDS = {}
for _id, _text in _ENGLISH.items():
    _IDS.setdefault(_text, _id)


def english(text_id):
    """The English text of `text_id`; fails on an id the table lacks."""
    return _ENGLISH[text_id]


def localise(label):
    """Adds the text id to a Label component whose text is in the English table; returns it."""
    text_id = _IDS.get(label.get("text"))
    if text_id:
        label["textId"] = text_id
    return label


def with_arg(label, text_id, arg):
    """A Label showing the text `text_id` with `arg` in its {0}, English in its text."""
    label.update(text=english(text_id).replace("{0}", str(arg)), textId=text_id, textArg=str(arg))
    return label
