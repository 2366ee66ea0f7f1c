"""The room templates: the shell and every item of a room, each on its own node with its purchase."""

import math

from nodes import node, shadow_blob, shape
from rooms import MODELS, MODEL_ORIGINS, footprint, shell as room_shell


def shapes(parts):
    return [shape(p["name"], p["mesh"], p["pos"], p["size"], p["colour"]) for p in parts]


def item_node(name, model, pos, yaw, components=None):
    """An item of a room: its model's parts and, under whatever stands on the floor, a soft shadow.
    A model with a shifted origin (the walls) has its node there and its parts moved back by as much, so
    that it stands where the workbook places it."""
    origin = MODEL_ORIGINS.get(model, (0.0, 0.0, 0.0))
    parts = [dict(p, pos=[p["pos"][k] - origin[k] for k in range(3)]) for p in MODELS[model]]
    children = shapes(parts)
    area = footprint(model)
    if area:
        (x0, x1), (z0, z1) = area
        children.append(shadow_blob("Shadow", [(x0 + x1) / 2, 0.04, (z0 + z1) / 2], (x1 - x0) * 1.25,
                                    (z1 - z0) * 1.25, 0.8))
    turn = math.radians(yaw)
    shift = (origin[0] * math.cos(turn) + origin[2] * math.sin(turn), origin[1],
             -origin[0] * math.sin(turn) + origin[2] * math.cos(turn))
    at = [pos[k] + shift[k] for k in range(3)]
    return node(name, at, [0, yaw, 0], components=components, children=children)


def room_template(room):
    items = []
    for item in room["items"]:
        furniture = {"type": "Furniture", "price": item["price"]}
        if item["rival"]:
            furniture["connectFurniture"] = {"ref": item["rival"]}
        if item["placeholder"]:
            furniture["destroyIfHave"] = {"ref": item["placeholder"]}
        items.append(item_node(item["name"], item["model"], item["pos"], item["yaw"], [furniture]))
    for box in room["placeholders"]:
        items.append(item_node(box["name"], box["model"], box["pos"], box["yaw"]))
    shell = shapes(room_shell(room["floor"], room["wall"], room["trim"]))
    return node(room["name"], children=[node("Shell", children=shell)] + items)
