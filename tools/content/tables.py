"""Checks the records of the content workbooks and turns them into the levels and rooms the generator
builds. Every refusal names the workbook, the sheet and the cell.

Levels.xlsx, one sheet a level (Level1 to Level3): a record per row of the track, `z` its place along the
track and `left`, `middle`, `right` the tokens of its three lanes; the level's colours and scenery stand
in the first record (row 3). Rooms.xlsx, one sheet a room (Room1 to Room3): a record per item with its
`name`, `price`, `model`, `rival`, `placeholder` and placement (`x`, `y`, `z`, `yaw`); a record without a
price is a placeholder, standing in the room until an item that names it is bought. The room's colours
stand in the first record.
"""

import os
import re

from levels import FINISH_Z, TOKENS
from rooms import MODELS
from workbooks import ContentError

LEVEL_COUNT = 3
ROOM_COUNT = 3
SCENERY = ("Tree", "Bush", "Rock", "StreetLamp")
COLOUR = re.compile(r"#[0-9A-Fa-f]{6}\Z")

# An item's name is its object's name in the room template, the key its purchase is saved under and the
# file name of its picture: letters, digits, "_" and "-" only.
PLAIN_NAME = re.compile(r"[A-Za-z0-9_-]+\Z")
PREF_KEYS_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "data", "pref_keys.h")
PREF_KEY = re.compile(r'inline constexpr std::string_view k\w*Key = "([^"]+)";')


def saved_keys(header=PREF_KEYS_HEADER):
    """The keys the game saves its progress under, as the game's own table has them."""
    with open(header, encoding="utf-8") as file:
        keys = PREF_KEY.findall(file.read())
    if not keys:
        raise ContentError("%s lists no saved key; the item names cannot be checked" % header)
    return frozenset(keys)


LEVEL_SETTINGS = ("ground", "curb", "grass", "scenery", "buddy", "balloon", "confetti")
ROOM_SETTINGS = ("sky", "floor", "wall", "trim")


def expect_sheets(sheets, stem, count, workbook_name):
    names = [sheet.name for sheet in sheets]
    wanted = ["%s%d" % (stem, n) for n in range(1, count + 1)]
    if names != wanted:
        raise ContentError("%s: the sheets must be %s in this order (the game has %d), not %s"
                           % (workbook_name, ", ".join(wanted), count, ", ".join(names) or "none"))


def expect_columns(sheet, fields):
    for field in fields:
        if field not in sheet.columns:
            raise sheet.sheet_error("row 2 names no column %s" % field)


def text(sheet, index, field):
    value = sheet.records[index].get(field)
    if value is None:
        return ""
    if not isinstance(value, str):
        raise sheet.error(index, field, "expected a text, not %s" % value)
    return value.strip()


def number(sheet, index, field, default=None):
    value = sheet.records[index].get(field)
    if value is None and default is not None:
        return default
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise sheet.error(index, field, "%s needs a number, not '%s'" % (field, sheet.typed(index, field)))
    return value


def whole(value):
    """Placements are written as typed: 6, not 6.0 (a double column reads every number as a float)."""
    return int(value) if isinstance(value, float) and value.is_integer() else value


def colour(sheet, index, field):
    value = text(sheet, index, field)
    if not COLOUR.match(value):
        raise sheet.error(index, field, "%s needs a colour #RRGGBB, not '%s'" % (field, value))
    return value


def settings_only_in_first_row(sheet, fields):
    for index in range(1, len(sheet.records)):
        for field in fields:
            if text(sheet, index, field):
                raise sheet.error(index, field, "%s is read from row 3 only; leave this cell empty" % field)


# --- levels ---------------------------------------------------------------------------------------------


def level_settings(sheet):
    ground = text(sheet, 0, "ground").split()
    if len(ground) != 2 or not all(COLOUR.match(c) for c in ground):
        raise sheet.error(0, "ground", "ground needs two colours #RRGGBB with a blank between, not '%s'"
                          % text(sheet, 0, "ground"))
    scenery = text(sheet, 0, "scenery").split()
    unknown = [kind for kind in scenery if kind not in SCENERY]
    if not scenery or unknown:
        raise sheet.error(0, "scenery", "scenery needs kinds out of %s, with blanks between, not '%s'"
                          % (", ".join(SCENERY), text(sheet, 0, "scenery")))
    level = {"ground": tuple(ground), "scenery": tuple(scenery)}
    for field in ("curb", "grass", "buddy", "balloon", "confetti"):
        level[field] = colour(sheet, 0, field)
    settings_only_in_first_row(sheet, LEVEL_SETTINGS)
    return level


def level_rows(sheet):
    rows = []
    last_z = 0.0
    for index in range(len(sheet.records)):
        z = number(sheet, index, "z")
        if not last_z < z < FINISH_Z:
            raise sheet.error(index, "z", "z must lie after the row before (%g) and before the finish (%g), "
                                          "not %g" % (last_z, FINISH_Z, z))
        last_z = z
        lanes = []
        for field in ("left", "middle", "right"):
            token = text(sheet, index, field) or "-"
            if token not in TOKENS:
                raise sheet.error(index, field, "unknown token '%s' (known: %s, or - for nothing)"
                                  % (token, " ".join(t for t in TOKENS if t != "-")))
            lanes.append(token)
        rows.append((z, tuple(lanes)))
    return rows


def levels_from(sheets, workbook_name):
    expect_sheets(sheets, "Level", LEVEL_COUNT, workbook_name)
    levels = []
    for sheet in sheets:
        expect_columns(sheet, ("z", "left", "middle", "right") + LEVEL_SETTINGS)
        level = level_settings(sheet)
        level["rows"] = level_rows(sheet)
        levels.append(level)
    return levels


# --- rooms ----------------------------------------------------------------------------------------------


def room_records(sheet):
    """Items and placeholders of one sheet, each with the index of its record."""
    items, placeholders = [], []
    named = {}
    for index in range(len(sheet.records)):
        name = text(sheet, index, "name")
        if not name:
            raise sheet.error(index, "name", "every record needs a name")
        if not PLAIN_NAME.match(name):
            raise sheet.error(index, "name", "the name '%s' is not a plain name: use letters, digits, _ and - "
                                             "only" % name)
        if name in named:
            raise sheet.error(index, "name", "duplicate name %s (first in cell %s)"
                              % (name, sheet.cell(named[name], "name")))
        named[name] = index
        model = text(sheet, index, "model")
        if model not in MODELS:
            raise sheet.error(index, "model", "unknown model '%s' (known: %s)" % (model, ", ".join(sorted(MODELS))))
        record = {"name": name, "model": model, "pos": tuple(whole(number(sheet, index, axis)) for axis in "xyz"),
                  "yaw": whole(number(sheet, index, "yaw", 0)), "index": index}
        price = sheet.records[index].get("price")
        if price is None and not sheet.typed(index, "price"):
            placeholders.append(record)
            continue
        if isinstance(price, bool) or not isinstance(price, int):
            raise sheet.error(index, "price", "price needs a whole number, not '%s'" % sheet.typed(index, "price"))
        if price < 0:
            raise sheet.error(index, "price", "price must be 0 or more, not %d" % price)
        record.update(price=price, rival=text(sheet, index, "rival"), placeholder=text(sheet, index, "placeholder"))
        items.append(record)
    return items, placeholders


def check_links(sheet, items, placeholders):
    item_names = {item["name"] for item in items}
    placeholder_names = {box["name"] for box in placeholders}
    for item in items:
        if item["rival"] and (item["rival"] not in item_names or item["rival"] == item["name"]):
            raise sheet.error(item["index"], "rival", "the rival '%s' is no other item of this room" % item["rival"])
        if item["placeholder"] and item["placeholder"] not in placeholder_names:
            raise sheet.error(item["index"], "placeholder", "the placeholder '%s' is no record without a price "
                                                            "in this room" % item["placeholder"])
    used = {item["placeholder"] for item in items}
    for box in placeholders:
        if box["name"] not in used:
            raise sheet.error(box["index"], "price", "%s needs a price (a record without one is a placeholder, "
                                                     "and no item names it)" % box["name"])


def rooms_from(sheets, workbook_name):
    expect_sheets(sheets, "Room", ROOM_COUNT, workbook_name)
    rooms = []
    owner = {}  # item names are saved keys shared by all rooms
    reserved = saved_keys()
    for sheet in sheets:
        expect_columns(sheet, ("name", "price", "model", "rival", "placeholder", "x", "y", "z", "yaw") +
                       ROOM_SETTINGS)
        items, placeholders = room_records(sheet)
        for item in items:
            if item["name"] in reserved:
                raise sheet.error(item["index"], "name", "the name %s is a key the game saves its progress "
                                                         "under; a purchase saved as it would overwrite that "
                                                         "value: pick another name" % item["name"])
            if item["name"] in owner:
                first_sheet, first_index = owner[item["name"]]
                raise sheet.error(item["index"], "name", "duplicate item name %s (first in sheet %s, cell %s)"
                                  % (item["name"], first_sheet.name, first_sheet.cell(first_index, "name")))
            owner[item["name"]] = (sheet, item["index"])
        check_links(sheet, items, placeholders)
        room = {"name": sheet.name, "items": items, "placeholders": placeholders}
        for field in ROOM_SETTINGS:
            room[field] = colour(sheet, 0, field)
        settings_only_in_first_row(sheet, ROOM_SETTINGS)
        rooms.append(room)
    return rooms
