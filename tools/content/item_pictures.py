"""Which item pictures and room previews item-pictures draws again, and the drawing of them: only those
whose look changed, never for a price alone."""

import json
import os
import subprocess

from content_output import OUTPUT, read_bytes
import workbooks


def furniture_of(node):
    return next((c for c in node.get("components", []) if c.get("type") == "Furniture"), None)


def without_furniture(node):
    """What an item looks like: its node without the Furniture component (price, rival, placeholder)."""
    look = dict(node)
    components = [c for c in node.get("components", []) if c.get("type") != "Furniture"]
    if components:
        look["components"] = components
    else:
        look.pop("components", None)
    return look


def materials_of(node, colour):
    found = {}
    pending = [node]
    while pending:
        value = pending.pop()
        if isinstance(value, dict):
            if set(value) == {"asset"}:
                found[value["asset"]] = colour(value["asset"])
            pending.extend(value.values())
        elif isinstance(value, list):
            pending.extend(value)
    return found


def picture_inputs(room, tree, colour):
    """Picture key -> everything the picture shows, as item-pictures draws it: an item alone (its shapes,
    their colours and its scale; its place and turn in the room are not shown), and the room's preview
    (every item left when all are owned cheapest first, where they stand), each on the room's sky
    colour. No price is in it, only the order it gives."""
    sky = colour(room)
    children = tree.get("children", [])
    inputs = {}
    items = [node for node in children if furniture_of(node) is not None]
    for item in items:
        look = without_furniture(item)
        scale = item.get("transform", {}).get("localScale")
        look["transform"] = {"localScale": scale} if scale else {}
        key = item["name"] if item["name"].startswith("Wall") else room + "/" + item["name"]
        inputs[key] = json.dumps([look, materials_of(item, colour), sky], sort_keys=True)
    gone = set()
    for item in sorted(items, key=lambda node: furniture_of(node).get("price", 0)):
        if item["name"] in gone:
            continue
        for link in ("destroyIfHave", "connectFurniture"):
            target = furniture_of(item).get(link)
            if isinstance(target, dict) and target.get("ref"):
                gone.add(target["ref"])
    shown = [without_furniture(node) for node in children if node.get("name") not in gone]
    inputs[room + "_Preview"] = json.dumps([shown, materials_of(shown, colour), sky], sort_keys=True)
    return inputs


def pictures_to_draw(assets, rooms, everything):
    """The keys of the item pictures and previews whose inputs changed, or whose file is missing."""

    def old_file(relative):
        return read_bytes(os.path.join(assets, relative))

    def new_file(relative):
        return OUTPUT[relative] if relative in OUTPUT else old_file(relative)

    def tree(data):
        try:
            value = json.loads(data) if data is not None else None
        except ValueError:
            return None
        return value if isinstance(value, dict) else None

    def colours(read):
        return lambda key: (read("materials/%s.json" % key) or b"").decode("utf-8", "replace")

    keys = []
    for room in rooms:
        name = room["name"]
        relative = "templates/%s.json" % name
        new = picture_inputs(name, tree(new_file(relative)) or {}, colours(new_file))
        try:
            old = picture_inputs(name, tree(old_file(relative)) or {}, colours(old_file))
        except (AttributeError, KeyError, TypeError):
            old = {}  # a template in assets/ of another shape: every picture of it is drawn again
        for key, shown in sorted(new.items()):
            drawn = os.path.exists(os.path.join(assets, "sprites", key + ".png"))
            if everything or not drawn or old.get(key) != shown:
                keys.append(key)
    return keys


def draw_pictures(item_pictures, stage, keys):
    """Runs item-pictures on the staged assets for `keys`; every one of them must come out."""
    command = [item_pictures, "--assets", stage]
    for key in keys:
        command += ["--only", key]
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise workbooks.ContentError("%s failed (status %d), so nothing is written:\n%s"
                                     % (item_pictures, done.returncode, done.stderr.strip()))
    missing = [key for key in keys if not os.path.exists(os.path.join(stage, "sprites", key + ".png"))]
    if missing:
        raise workbooks.ContentError("%s drew no picture of %s, so nothing is written"
                                     % (item_pictures, ", ".join(missing)))
