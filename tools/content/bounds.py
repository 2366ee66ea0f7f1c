"""The game's own bounds on templates, checked before anything is written."""

import json
import os
import re

from content_output import OUTPUT
import workbooks

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def loader_bounds():
    """The template loader's bounds as its sources have them: objects one copy may build, and how deep
    lists and objects may nest in a file."""
    with open(os.path.join(ROOT, "engine", "templates", "template.h"), encoding="utf-8") as file:
        objects = re.search(r"kMaxObjects = (\d+);", file.read())
    with open(os.path.join(ROOT, "engine", "templates", "template.cpp"), encoding="utf-8") as file:
        nesting = re.search(r"kMaxNesting = (\d+);", file.read())
    if not objects or not nesting:
        raise workbooks.ContentError("the template loader's bounds are not found in engine/templates")
    return int(objects.group(1)), int(nesting.group(1))


def origin(relative):
    """Where a template comes from, for a refusal."""
    found = re.match(r"templates/(Level|Room)(\d+)\.json\Z", relative)
    if found:
        return "%ss.xlsx, sheet %s%s" % (found.group(1), found.group(1), found.group(2))
    return "assets/" + relative


def check_record_counts(levels, rooms, most_objects):
    """Every prop and every room record builds at least one object: counted before anything is built."""
    for number, level in enumerate(levels, start=1):
        props = sum(token != "-" for _, lanes in level["rows"] for token in lanes)
        if props > most_objects:
            raise workbooks.ContentError("Levels.xlsx, sheet Level%d: %d props, more than the %d objects the "
                                         "game builds from one template" % (number, props, most_objects))
    for room in rooms:
        records = len(room["items"]) + len(room["placeholders"])
        if records > most_objects:
            raise workbooks.ContentError("Rooms.xlsx, sheet %s: %d records, more than the %d objects the game "
                                         "builds from one template" % (room["name"], records, most_objects))


def nesting_depth(value):
    deepest = 0
    pending = [(value, 1)]
    while pending:
        item, depth = pending.pop()
        if isinstance(item, (dict, list)):
            deepest = max(deepest, depth)
            pending.extend((child, depth + 1) for child in (item.values() if isinstance(item, dict) else item))
    return deepest


def check_game_bounds(assets):
    """Every template written loads in the game: no more objects per copy, nested templates' included,
    and no deeper nesting than the loader takes."""
    most_objects, most_nesting = loader_bounds()
    trees = {}

    def tree(key):
        if key not in trees:
            relative = "templates/%s.json" % key
            if relative in OUTPUT:
                trees[key] = json.loads(OUTPUT[relative])
            else:
                try:
                    with open(os.path.join(assets, relative), "rb") as file:
                        trees[key] = json.load(file)
                except (OSError, ValueError):
                    trees[key] = {}  # the game names a missing template itself
        return trees[key]

    counted = {}

    def objects(key, path=()):
        if key in path:
            raise workbooks.ContentError("templates/%s.json includes itself" % key)
        if key not in counted:
            total = 0
            pending = [tree(key)]
            while pending:
                node = pending.pop()
                if "template" in node:
                    total += objects(node["template"], path + (key,))
                else:
                    total += 1
                    pending.extend(node.get("children", []))
            counted[key] = total
        return counted[key]

    for relative in sorted(OUTPUT):
        if not (relative.startswith("templates/") and relative.endswith(".json")):
            continue
        key = relative[len("templates/"):-len(".json")]
        built = objects(key)
        if built > most_objects:
            raise workbooks.ContentError("%s: the template would build %d objects; the game builds at most %d "
                                         "from one template" % (origin(relative), built, most_objects))
        depth = nesting_depth(tree(key))
        if depth > most_nesting:
            raise workbooks.ContentError("%s: the template nests %d levels deep; the game reads at most %d"
                                         % (origin(relative), depth, most_nesting))
