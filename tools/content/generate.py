#!/usr/bin/python3
"""Writes the game's levels, rooms, effects, materials and pictures under assets/.

    /usr/bin/python3 tools/content/generate.py [--excel2json PROGRAM] [--item-pictures PROGRAM]
        [--content DIR] [--assets DIR] [--check] [--redraw-pictures]

The levels and rooms come from the workbooks content/Levels.xlsx and content/Rooms.xlsx, which excel2json
(default build/bin/excel2json) turns into the JSON data sets assets/text/Data/<workbook>_<sheet>.json;
the models, props and effects are built here. Only files whose bytes change are written, and nothing is
written when a workbook is refused. Everything is checked first, the names, the values and the game's
own bounds on templates; then the files are written into a scratch folder, the pictures drawn there, and
only when all of it succeeded the files that changed are moved into assets/ and listed. With --check
nothing is written: the files that would change are listed and the exit status is 1 if there are any.
The output is checked in, so the game needs no generation step. With --item-pictures, that program draws
the item pictures and room previews whose look changed (never for a price alone). `make content` runs
this with both programs.
"""

import argparse
import hashlib
import json
import math
import os
import re
import shutil
import subprocess
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rooms import MODELS, MODEL_ORIGINS, ROOM_RAISE, footprint, shell as room_shell  # noqa: E402
from levels import DOOR_Z, FINISH_Z, TRACK_END_Z  # noqa: E402
import ground_art  # noqa: E402
from png_files import png_bytes  # noqa: E402
import economy  # noqa: E402
import tables  # noqa: E402
import workbooks  # noqa: E402

# Relative path under assets/ -> bytes, collected before anything is written.
OUTPUT = {}


def write(relative, text):
    OUTPUT[relative] = text.encode("utf-8")


def write_json(relative, value):
    write(relative, json.dumps(value, indent=1) + "\n")


# --- materials --------------------------------------------------------------------------------------

MATERIALS = {}


def material(colour):
    """The shared material of one colour, "Palette/RRGGBB" (or with alpha)."""
    key = "Palette/" + colour.lstrip("#").upper()
    MATERIALS[key] = {"color": colour.upper()}
    return {"asset": key}


def surface(colour, picture):
    """A material of one colour over a pale picture (World/Paving, ...): "World/<picture>-RRGGBB"."""
    key = "World/%s-%s" % (picture.split("/")[-1], colour.lstrip("#").upper())
    MATERIALS[key] = {"color": colour.upper(), "texture": picture}
    return {"asset": key}


def write_materials():
    for key, fields in sorted(MATERIALS.items()):
        write_json("materials/" + key + ".json", fields)


# --- template nodes ----------------------------------------------------------------------------------


def r(value):
    return round(value, 3)


def node(name, pos=None, rot=None, scale=None, components=None, children=None, active=True):
    made = {"name": name}
    if not active:
        made["active"] = False
    transform = {}
    if pos is not None:
        transform["localPosition"] = [r(v) for v in pos]
    if rot is not None:
        transform["localEulerAngles"] = [r(v) for v in rot]
    if scale is not None:
        transform["localScale"] = [r(v) for v in scale]
    if transform:
        made["transform"] = transform
    if components:
        made["components"] = components
    if children:
        made["children"] = children
    return made


def nested(template, name, pos, rot=None):
    made = {"template": template, "name": name}
    transform = {"localPosition": [r(v) for v in pos]}
    if rot is not None:
        transform["localEulerAngles"] = [r(v) for v in rot]
    made["transform"] = transform
    return made


def shape(name, mesh, pos, size, colour, rot=None, picture=None):
    """One primitive. `size` is the extent in local units (Cylinder and Capsule: diameter, height); with
    a `picture` its colour tints that picture."""
    if mesh in ("Cylinder", "Capsule"):
        scale = [size[0], size[1] / 2.0, size[2]]
    elif mesh == "Plane":
        scale = [size[0] / 10.0, 1, size[2] / 10.0]
    elif mesh == "Slab":
        scale = [size[0], size[1] / 0.1, size[2]]
    else:
        scale = size
    look = surface(colour, picture) if picture else material(colour)
    return node(name, pos, rot, scale, [{"type": "MeshRenderer", "mesh": mesh, "material": look}])


# Every label over the world is ringed in black: read on the pale track, the grass and the sky alike.
LABEL_OUTLINE = {"outlineColor": "#000000", "outlineWidth": 0.1}


def label(name, pos, size, colour="#FFFFFF", text=""):
    return node(name, pos, components=[dict({"type": "TextMesh", "text": text, "characterSize": size,
                                             "color": colour}, **LABEL_OUTLINE)])


def trigger(size, center):
    return {"type": "BoxCollider", "isTrigger": True, "size": size, "center": center}


# --- pooled and shared templates ----------------------------------------------------------------------

BILL_GREEN = "#4CB050"
BILL_DARK = "#2E7D32"


# The bills wear the picture of a bill (drawn by interface_art.py): paper, bands and a sign.
BILL_MATERIAL = {"asset": "Bill"}
STACK_BILL_MATERIAL = {"asset": "BillSquare"}


def bill_parts(prefix, y):
    return [node(prefix, [0, y, 0], None, [0.9, 0.8, 0.45],
                 [{"type": "MeshRenderer", "mesh": "Slab", "material": BILL_MATERIAL}])]


def pooled_templates():
    # Particle sizes, speeds and gravity are multiplied by the effect's world scale when it plays: the
    # bubbles play at 0.3, the stack's bills at 0.5, the purchase burst at 5 times its growing item.
    # The bill on the stack: its own renderer is the bill, as the stack toggles that one renderer and
    # tweens the root's scale.
    write_json("templates/MoneyOnPeople.json", node("MoneyOnPeople", components=[
        {"type": "MeshRenderer", "mesh": "Slab", "material": STACK_BILL_MATERIAL},
        {"type": "PileUp_Money", "objectHeight": 0.05, "rotate": [0, 90, 0]}], scale=[0.5, 0.5, 0.5]))
    write_json("templates/CostMoney.json", node("CostMoney", components=[
        {"type": "ParticleEffect", "burstCount": 3, "emissionRate": 0, "duration": 0.6, "startLifetime": 0.8,
         "startSpeed": 7, "spreadAngle": 35, "startSize": 0.7, "endSize": 0.5,
         "startColor": BILL_GREEN, "endColor": BILL_DARK + "00", "gravity": [0, -12, 0],
         "sprite": {"asset": "Effects/BillFace"}}]))
    write_json("templates/ShowMoneyText.json", node("ShowMoneyText", components=[
        dict({"type": "TextMesh", "text": "", "characterSize": 0.35, "color": "#00FF00"}, **LABEL_OUTLINE)]))
    write_json("templates/MagicPillarBlastBlue.json", node("MagicPillarBlastBlue", components=[
        {"type": "ParticleEffect", "burstCount": 20, "emissionRate": 60, "duration": 0.8, "startLifetime": 1.2,
         "startSpeed": 1.4, "spreadAngle": 14, "startSize": 0.35, "endSize": 0.05,
         "startColor": "#6FD3FF", "endColor": "#2A5BFF00", "maxParticles": 120}]))
    bubbles = {"Cool": "#3FA9F5", "Cute": "#FF8FC8", "Happy": "#FFC93C", "Kiss": "#FF4F6D"}
    for name, colour in bubbles.items():
        # One picture that rises and fades over the character's head.
        write_json("templates/" + name + ".json", node(name, components=[
            {"type": "ParticleEffect", "burstCount": 1, "emissionRate": 0, "duration": 2.5, "startLifetime": 2.5,
             "startSpeed": 1.3, "spreadAngle": 0, "startSize": 3.6, "endSize": 4.2,
             "startColor": "#FFFFFF", "endColor": colour + "00", "maxParticles": 1,
             "sprite": {"asset": "Bubbles/" + name}}]))
    write_json("templates/AudioSource.json", node("AudioSource", components=[
        {"type": "AudioSource", "volume": 1.0}]))


# --- track props ----------------------------------------------------------------------------------------

SINGLES = (10, 20)
PILES = (50, 100)
GATES = (30, 50, 100)
SWING_GATE = 50
PROP_BOX = [1.0, 1.4, 0.6]


def money_single(value):
    return node("Single" + str(value), components=[
        trigger(PROP_BOX, [0, 0.7, 0]),
        {"type": "Money", "moneyNumber": value, "moneyType": "Single", "moneyNumberText": {"ref": "Label"}}],
        children=[node("Bill", [0, 0.6, 0], [0, 0, 20], children=bill_parts("Paper", 0)),
                  shadow_blob("Shadow", [0, 0.02, 0], 0.8, 0.5, 0.6),
                  label("Label", [0, 1.35, 0], 0.3, "#FFFFFF")])


def money_pile(value):
    layers = 4 if value == 50 else 7
    bills = []
    for i in range(layers):
        bills += bill_parts("Layer" + str(i), 0.05 + i * 0.09)
        bills[-1]["transform"]["localEulerAngles"] = [0, (i * 17) % 40 - 20, 0]
    return node("Pile" + str(value), components=[
        trigger(PROP_BOX, [0, 0.7, 0]),
        {"type": "Money", "moneyNumber": value, "moneyType": "Pile", "moneyNumberText": {"ref": "Label"}}],
        children=[node("Bills", [0, 0.2, 0], children=bills),
                  shadow_blob("Shadow", [0, 0.02, 0], 1.3, 0.9),
                  label("Label", [0, 1.45, 0], 0.34, "#FFF59D")])


def gate_body(value):
    tint = {30: "#FF8A80", 50: "#FF5252", 100: "#C62828"}[value]
    return [shape("PostLeft", "Cylinder", [-0.65, 0.9, 0], [0.12, 1.8, 0.12], "#ECEFF1"),
            shape("PostRight", "Cylinder", [0.65, 0.9, 0], [0.12, 1.8, 0.12], "#ECEFF1"),
            shape("Panel", "Cube", [0, 1.0, 0], [1.2, 1.4, 0.08], tint + "B0"),
            shadow_blob("Shadow", [0, 0.02, 0], 1.7, 0.5),
            label("Label", [0, 1.05, -0.06], 0.36, "#FFFFFF")]


def gate(value):
    return node("Gate" + str(value), components=[
        trigger([1.3, 2.0, 0.3], [0, 1.0, 0]),
        {"type": "ReduceMoney", "moneyNumber": value, "moneyNumberText": {"ref": "Label"}}],
        children=gate_body(value))


def swing_gate():
    # The markers are taken where they stand when the gate is made, so they may ride along with it.
    return node("SwingGate" + str(SWING_GATE), components=[
        trigger([1.3, 2.0, 0.3], [0, 1.0, 0]),
        {"type": "ReduceMoney", "moneyNumber": SWING_GATE, "moneyNumberText": {"ref": "Label"}},
        {"type": "MoveAround", "isOpen": True, "left": {"ref": "Left"}, "right": {"ref": "Right"},
         "speed": 1.5}],
        children=gate_body(SWING_GATE) + [node("Left", [-1.5, 0, 0]), node("Right", [1.5, 0, 0])])


DOOR_HALF_WIDTH = 2.6


def door_look(name, colour, active):
    w = DOOR_HALF_WIDTH
    return node(name, active=active, children=[
        shape("PostLeft", "Cube", [-w, 1.7, 0], [0.3, 3.4, 0.3], colour),
        shape("PostRight", "Cube", [w, 1.7, 0], [0.3, 3.4, 0.3], colour),
        shape("Beam", "Cube", [0, 3.45, 0], [2 * w + 0.3, 0.3, 0.3], colour),
        shape("Curtain", "Cube", [0, 1.65, 0.05], [2 * w - 0.3, 3.3, 0.04], colour + "55")])


def buy_door():
    return node("BuyDoor", components=[
        trigger([2 * DOOR_HALF_WIDTH + 0.3, 3.4, 0.4], [0, 1.7, 0]),
        {"type": "BuyDoor", "ui": {"ref": "Picture"}, "priceText": {"ref": "Price"},
         "yellowDoor": {"ref": "Yellow"}, "greenDoor": {"ref": "Green"}}],
        children=[door_look("Yellow", "#FFC107", True), door_look("Green", "#43A047", False),
                  shadow_blob("ShadowLeft", [-DOOR_HALF_WIDTH, 0.02, 0], 0.9, 0.9),
                  shadow_blob("ShadowRight", [DOOR_HALF_WIDTH, 0.02, 0], 0.9, 0.9),
                  shadow_blob("ShadowBeam", [0, 0.02, 0.1], 2 * DOOR_HALF_WIDTH - 0.6, 0.8, 0.45),
                  shape("Board", "Cube", [0, 2.45, -0.04], [1.9, 1.9, 0.05], "#FFFFFF"),
                  node("Picture", [0, 2.45, -0.08], components=[
                      {"type": "SpriteRenderer", "size": [1.7, 1.7]}]),
                  label("Price", [0, 1.1, -0.1], 0.5, "#FF0000")])


def finish():
    tiles = []
    for i in range(12):
        for j in range(2):
            colour = "#FAFAFA" if (i + j) % 2 == 0 else "#212121"
            tiles.append(shape("Tile%d_%d" % (i, j), "Cube", [-2.75 + i * 0.5, 0.01, -0.25 + j * 0.5],
                               [0.5, 0.04, 0.5], colour))
    return node("Finish", components=[
        trigger([6.0, 3.0, 0.5], [0, 1.5, 0]),
        {"type": "Destination", "endPos": {"ref": "EndPos"}}],
        children=[node("Line", children=tiles),
                  shadow_blob("ShadowLeft", [-3.1, 0.03, 0], 0.9, 0.9),
                  shadow_blob("ShadowRight", [3.1, 0.03, 0], 0.9, 0.9),
                  shape("ArchLeft", "Cylinder", [-3.1, 2.2, 0], [0.35, 4.4, 0.35], "#E53935"),
                  shape("ArchRight", "Cylinder", [3.1, 2.2, 0], [0.35, 4.4, 0.35], "#E53935"),
                  shape("Banner", "Cube", [0, 4.2, 0], [6.6, 0.8, 0.2], "#FFFFFF"),
                  label("Title", [0, 4.2, -0.15], 0.6, "#E53935", "FINISH"),
                  node("EndPos", [0, 0, 4])])


def runner():
    """A humanoid facing +z, the way it runs, whose parts hang from joints so that the pose rig can turn
    limbs at the shoulders and hips. Joint heights: hips 0.8, shoulders 1.4, neck 1.5 above the feet."""
    skin, shirt, trousers, shoes = "#F1C27D", "#1E88E5", "#37474F", "#212121"

    def leg(side, x):
        return node("Hip" + side, [x, 0, 0], children=[
            shape("Leg" + side, "Capsule", [0, -0.4, 0], [0.17, 0.75, 0.17], trousers),
            shape("Shoe" + side, "Cube", [0, -0.75, 0.05], [0.16, 0.1, 0.28], shoes)])

    def arm(side, x):
        return node("Shoulder" + side, [x, 0.6, 0], children=[
            shape("Arm" + side, "Capsule", [0, -0.3, 0], [0.14, 0.6, 0.14], shirt),
            node("Hand" + side, [0, -0.56, 0])])

    neck = node("Neck", [0, 0.7, 0], children=[
        shape("Head", "Sphere", [0, 0.22, 0], [0.42, 0.42, 0.42], skin),
        shape("Hair", "Sphere", [0, 0.32, -0.03], [0.44, 0.26, 0.44], "#4E342E"),
        shape("Nose", "Sphere", [0, 0.2, 0.2], [0.08, 0.08, 0.08], skin)])
    spine = node("Spine", children=[
        shape("Body", "Capsule", [0, 0.25, 0], [0.5, 0.9, 0.36], shirt),
        shape("Backpack", "Cube", [0, 0.3, -0.24], [0.38, 0.45, 0.14], "#FF7043"),
        neck, arm("Left", -0.34), arm("Right", 0.34)])
    pelvis = node("Pelvis", [0, 0.8, 0], children=[spine, leg("Left", -0.13), leg("Right", 0.13)])
    model = node("Model", components=[
        {"type": "Animator", "states": ["Idle", "Walk", "Dispirited", "Celebrate1", "Celebrate2", "Victory"]},
        {"type": "PoseRig", "pelvis": "Pelvis", "spine": "Pelvis/Spine", "neck": "Pelvis/Spine/Neck",
         "shoulderLeft": "Pelvis/Spine/ShoulderLeft", "shoulderRight": "Pelvis/Spine/ShoulderRight",
         "hipLeft": "Pelvis/HipLeft", "hipRight": "Pelvis/HipRight"}],
        children=[pelvis])
    return node("Runner", components=[
        {"type": "BoxCollider", "size": [0.7, 1.8, 0.7], "center": [0, 0.9, 0]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        # A finger crosses the whole lane with about a third of the screen's width: aimable on a phone.
        {"type": "PlayerController", "movingRange": 2.2, "crosswiseSpeed": 0.3, "lerpSpeed": 20,
         "pileUpParent": {"ref": "StackAnchor"}, "coinNumber": {"ref": "CoinNumber"},
         "cameraPosOffset": [0, 6, -8], "cameraLookAtOffset": [0, 1, 4], "moveForwardSpeed": 4}],
        # The stack stands clear behind the backpack (which reaches 0.31 back), so that no bill shows through
        # the body; its label floats over the head however low the stack is.
        children=[model, node("CameraPos", [0, 6, -8]), node("CameraLookTo", [0, 1, 4]),
                  node("StackAnchor", [0, 0.8, -0.6]),
                  # Over the head and to its left, clear of the bubble a purchase pops over the right shoulder.
                  label("CoinNumber", [-0.4, 2.35, -0.6], 0.32, "#FFEB3B", "$0"),
                  node("BuddyAnchor", [-0.8, 0.4, 0.3]),
                  # The balloon rests 2 above this, beside the head; its string runs down to the right hand.
                  node("BalloonAnchor", [0.64, 0.9, -0.25]),
                  shadow_blob("Shadow", [0, 0.02, -0.05], 0.9, 0.75)])


def buddy(colour):
    return node("Buddy", children=[
        shape("Body", "Sphere", [0, 0, 0], [0.45, 0.45, 0.45], colour),
        shape("EyeLeft", "Sphere", [-0.09, 0.06, -0.19], [0.09, 0.09, 0.09], "#FFFFFF"),
        shape("EyeRight", "Sphere", [0.09, 0.06, -0.19], [0.09, 0.09, 0.09], "#FFFFFF"),
        shape("Propeller", "Cylinder", [0, 0.27, 0], [0.5, 0.04, 0.08], "#ECEFF1")])


# The hand the balloon's string is tied to, under the runner.
RUNNER_HAND = "Model/Pelvis/Spine/ShoulderRight/HandRight"


def balloon(colour):
    # The string is stretched from the knot to the runner's hand every frame (the Tether on the level's
    # balloon); its shape here is only where it hangs before the first frame.
    return node("Balloon", children=[
        shape("Ball", "Sphere", [0, 0, 0], [0.5, 0.6, 0.5], colour),
        shape("Tie", "Sphere", [0, -0.31, 0], [0.08, 0.07, 0.08], colour),
        node("Knot", [0, -0.33, 0]),
        shape("String", "Cylinder", [0, -0.6, 0], [0.02, 0.7, 0.02], "#FFFFFF")])


def scenery_templates():
    write_json("templates/Scenery/Tree.json", node("Tree", children=[
        shape("Trunk", "Cylinder", [0, 0.7, 0], [0.3, 1.4, 0.3], "#795548"),
        shape("Crown", "Sphere", [0, 1.9, 0], [1.4, 1.5, 1.4], "#43A047"),
        shape("Top", "Sphere", [0.2, 2.5, 0.1], [0.8, 0.8, 0.8], "#66BB6A")]))
    write_json("templates/Scenery/Bush.json", node("Bush", children=[
        shape("Leaves", "Sphere", [0, 0.4, 0], [1.0, 0.8, 1.0], "#2E7D32"),
        shape("FlowerA", "Sphere", [0.25, 0.75, -0.2], [0.2, 0.2, 0.2], "#F06292"),
        shape("FlowerB", "Sphere", [-0.2, 0.7, -0.25], [0.2, 0.2, 0.2], "#FFF176")]))
    write_json("templates/Scenery/Rock.json", node("Rock", children=[
        shape("Stone", "Sphere", [0, 0.3, 0], [1.0, 0.6, 0.8], "#90A4AE"),
        shape("Pebble", "Sphere", [0.5, 0.15, -0.3], [0.35, 0.3, 0.35], "#B0BEC5")]))
    write_json("templates/Scenery/StreetLamp.json", node("StreetLamp", children=[
        shape("Pole", "Cylinder", [0, 1.4, 0], [0.12, 2.8, 0.12], "#455A64"),
        shape("Light", "Sphere", [0, 2.9, 0], [0.35, 0.35, 0.35], "#FFF59D")]))


def prop_templates():
    for value in SINGLES:
        write_json("templates/Props/Single%d.json" % value, money_single(value))
    for value in PILES:
        write_json("templates/Props/Pile%d.json" % value, money_pile(value))
    for value in GATES:
        write_json("templates/Props/Gate%d.json" % value, gate(value))
    write_json("templates/Props/SwingGate%d.json" % SWING_GATE, swing_gate())
    write_json("templates/Props/BuyDoor.json", buy_door())
    write_json("templates/Props/Finish.json", finish())
    write_json("templates/Characters/Runner.json", runner())


# --- levels ------------------------------------------------------------------------------------------------

LANE_X = (-1.5, 0.0, 1.5)
PROP_TEMPLATE = {"s10": "Props/Single10", "s20": "Props/Single20", "p50": "Props/Pile50",
                 "p100": "Props/Pile100", "g30": "Props/Gate30", "g50": "Props/Gate50",
                 "g100": "Props/Gate100", "m50": "Props/SwingGate50"}

# The room stands on the ground beyond the end of the track and slides with it: at the finish it is
# just ahead, up a short path; its own origin is the front middle of its floor, its back wall 28 units
# further on. Where it starts also frames it from the first purchase's showcase camera at
# (-6.4, 26.6, 17.5) whichever door the track has stopped at. The whole room is raised onto its slab.
ROOM_POSITION = (-8.0, ROOM_RAISE, 148.0)
# The walk runs from the finish over the end of the track and the path, up the porch and into the front
# of the room, clear of every item of all three rooms: the grown character stands about 3.5 units wide.
WAY_POINTS = ((8.0, -ROOM_RAISE, -18.0), (2.0, -ROOM_RAISE, -6.0), (-1.0, 0.0, 2.5))
# The ground starts this far behind the runner, under the camera and whatever a tall screen shows below.
GROUND_START_Z = -30.0
# The world's grass reaches past the horizon of every view: the far clip of the run, of the finish and
# of the showcase.
FIELD = {"x": (-140.0, 80.0), "z": (GROUND_START_Z, 300.0)}
FIELD_TILE = 44.0


def shadow_blob(name, pos, width, depth, strength=1.0):
    """A soft dark blob laid on the ground under something standing there: its contact shadow."""
    renderer = {"type": "SpriteRenderer", "sprite": {"asset": "Effects/Shadow"}, "size": [r(width), r(depth)]}
    if strength != 1.0:
        renderer["color"] = [1, 1, 1, r(strength)]
    return node(name, pos, [90, 0, 0], components=[renderer])


def field(grass):
    """The grass all round, in square tiles of one seamless picture (one draw for all of them)."""
    (x0, x1), (z0, z1) = FIELD["x"], FIELD["z"]
    columns = int(math.ceil((x1 - x0) / FIELD_TILE))
    rows = int(math.ceil((z1 - z0) / FIELD_TILE))
    return [shape("Field%d_%d" % (i, j), "Cube",
                  [x0 + (i + 0.5) * FIELD_TILE, -0.15, z0 + (j + 0.5) * FIELD_TILE], [FIELD_TILE, 0.1, FIELD_TILE],
                  grass, picture="World/Grass") for j in range(rows) for i in range(columns)]


def path_to_room(level):
    """A paved path of the track's width from the end of the track to the porch of the room."""
    start = (0.0, TRACK_END_Z)
    end = (ROOM_POSITION[0], ROOM_POSITION[2] - 1.5)
    dx, dz = end[0] - start[0], end[1] - start[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    middle = ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2)
    paving = level["ground"][0]
    # Their tops a hair apart and below the track's, so that no two surfaces fight where they overlap.
    return [shape("Path", "Cube", [middle[0], -0.12, middle[1]], [5.6, 0.2, length + 2.0], paving, [0, yaw, 0],
                  picture="World/Paving"),
            # A round landing where the track turns into the path, so that the bend has no corner.
            shape("Landing", "Cylinder", [0, -0.11, TRACK_END_Z], [5.6, 0.2, 5.6], paving, picture="World/Paving")]


def surroundings(level):
    """What stands round the room and along the horizon: trees and bushes by the room and the path,
    low hills far off so that the sky meets land rather than the end of the ground."""
    rx, rz = ROOM_POSITION[0], ROOM_POSITION[2]
    near = [("Tree", rx - 19, rz + 4), ("Tree", rx - 21, rz + 18), ("Bush", rx - 18, rz - 2),
            ("Tree", rx + 19, rz + 26), ("Bush", rx + 18, rz + 8), ("Tree", rx + 24, rz + 14),
            ("Bush", 5.5, TRACK_END_Z + 4), ("Tree", 8.0, TRACK_END_Z + 9), ("Bush", -12.0, TRACK_END_Z + 2),
            ("Tree", rx - 6, rz + 36), ("Tree", rx + 8, rz + 38), ("Bush", rx + 1, rz + 34)]
    made = [nested("Scenery/" + kind, "Around%d" % i, [x, 0, z], [0, (i * 53) % 360, 0])
            for i, (kind, x, z) in enumerate(near)]
    hill = level["grass"]
    # On an arc some 120 to 135 units ahead of the finish view, inside its far clip, and high enough to
    # rise over the horizon there; the run sees them as a far backdrop.
    hills = [(-80, 182, 70, 30), (-56, 204, 80, 36), (-27, 218, 70, 28), (2, 226, 80, 34), (32, 222, 70, 26),
             (-118, 120, 60, 22), (62, 160, 60, 24)]
    for i, (x, z, width, height) in enumerate(hills):
        made.append(shape("Hill%d" % i, "Sphere", [x, -height * 0.3, z], [width, height * 2, width * 0.6],
                          darker(hill, 0.82 + 0.04 * (i % 3)), picture="World/Field"))
    return made


def darker(colour, factor):
    c = colour.lstrip("#")
    return "#" + "".join("%02X" % int(int(c[i:i + 2], 16) * factor) for i in (0, 2, 4))


def track(level):
    ground = []
    segment = 10.0
    z = GROUND_START_Z
    i = 0
    while z < TRACK_END_Z:
        colour = level["ground"][i % 2]
        ground.append(shape("Ground%d" % i, "Cube", [0, -0.1, z + segment / 2], [5.6, 0.2, segment], colour,
                            picture="World/Paving"))
        i += 1
        z += segment
    length = TRACK_END_Z - GROUND_START_Z
    middle = (TRACK_END_Z + GROUND_START_Z) / 2
    ground.append(shape("CurbLeft", "Cube", [-2.9, 0.05, middle], [0.25, 0.3, length], level["curb"]))
    ground.append(shape("CurbRight", "Cube", [2.9, 0.05, middle], [0.25, 0.3, length], level["curb"]))
    ground += field(level["grass"])
    ground += path_to_room(level)

    scenery = []
    z = 2.0
    i = 0
    while z < TRACK_END_Z:
        kind = level["scenery"][i % len(level["scenery"])]
        side = -1 if i % 2 == 0 else 1
        scenery.append(nested("Scenery/" + kind, "%s%d" % (kind, i), [side * (4.2 + (i % 3) * 0.6), 0, z],
                              [0, (i * 47) % 360, 0]))
        i += 1
        z += 3.5
    scenery += surroundings(level)

    props = []
    for row, (z, lanes) in enumerate(level["rows"]):
        for lane, token in enumerate(lanes):
            if token == "-":
                continue
            props.append(nested(PROP_TEMPLATE[token], "%s_%d_%d" % (token, row, lane), [LANE_X[lane], 0, z]))

    doors = [nested("Props/BuyDoor", "Door%d" % (i + 1), [0, 0, z]) for i, z in enumerate(DOOR_Z)]
    return node("Track", components=[{"type": "GroundMove", "moveSpeed": 4}], children=[
        node("Ground", children=ground), node("Scenery", children=scenery),
        # The props' amounts fade in as they come near; what hovers round the runner clears the doors' faces.
        node("Props", components=[{"type": "LabelFadeIn", "near": 8, "far": 13}], children=props),
        node("Doors", components=[{"type": "BuyDoorController"}, {"type": "DoorFaceClearance"}], children=doors),
        nested("Props/Finish", "Finish", [0, 0, FINISH_Z]), room_holder(level)])


def room_holder(level):
    points = [node("Point%d" % (i + 1), p) for i, p in enumerate(WAY_POINTS)]
    confetti = node("FinishEffect", [0, 12, 12], active=False, components=[
        {"type": "ParticleEffect", "loop": True, "duration": 2, "emissionRate": 40, "startLifetime": 3,
         "startSpeed": 4, "spreadAngle": 60, "startSize": 0.9, "endSize": 0.5,
         "startColor": level["confetti"], "endColor": "#FFFFFF00", "gravity": [0, -3, 0]}])
    base = "Track/Room/"
    return node("Room", ROOM_POSITION, components=[
        {"type": "RoomController", "unLockCooling": 0.5,
         "playerPos": [{"ref": base + "WayPoints/" + p["name"]} for p in points],
         "effect": {"ref": base + "FinishEffect"}}],
        children=[node("WayPoints", children=points), confetti])


def level_template(name, level):
    return node(name, components=[{"type": "LevelBehaviour"}], children=[
        track(level),
        nested("Characters/Runner", "Player", [0, 0, 0]),
        node("Buddy", [-0.8, 1.6, 0.3], components=[
            {"type": "Follow", "connectedBody": {"ref": "Player/BuddyAnchor"}, "height": 4, "yOffset": 1.2}],
            children=[buddy(level["buddy"]),
                      # On the ground below the pet, which hovers 1.6 above the runner's feet.
                      shadow_blob("Shadow", [0, -1.57, 0], 0.6, 0.6, 0.7)]),
        node("Balloon", [0.64, 2.9, -0.25], components=[
            {"type": "Follow", "connectedBody": {"ref": "Player/BalloonAnchor"}, "height": 8, "yOffset": 2.0},
            {"type": "Tether", "line": {"ref": "Balloon/Balloon/String"},
             "from": {"ref": "Balloon/Balloon/Knot"}, "to": {"ref": "Player/" + RUNNER_HAND}}],
            children=[balloon(level["balloon"])])])


# --- rooms -------------------------------------------------------------------------------------------------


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


# --- pictures ----------------------------------------------------------------------------------------------


def hex_rgba(colour):
    c = colour.lstrip("#")
    values = [int(c[i:i + 2], 16) for i in (0, 2, 4)]
    values.append(int(c[6:8], 16) if len(c) == 8 else 255)
    return values


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [list(background) for _ in range(width * height)]

    def blend(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            dst = self.pixels[y * self.width + x]
            a = rgba[3] / 255.0
            for k in range(3):
                dst[k] = int(rgba[k] * a + dst[k] * (1 - a))
            dst[3] = max(dst[3], rgba[3])

    def polygon(self, points, rgba):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for i in range(len(points)):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(math.ceil(a - 0.5))), min(self.width, int(math.floor(b - 0.5)) + 1)):
                    self.blend(x, y, rgba)

    def ellipse(self, cx, cy, rx, ry, rgba):
        for y in range(max(0, int(cy - ry)), min(self.height, int(cy + ry) + 2)):
            for x in range(max(0, int(cx - rx)), min(self.width, int(cx + rx) + 2)):
                dx, dy = (x + 0.5 - cx) / max(rx, 0.5), (y + 0.5 - cy) / max(ry, 0.5)
                if dx * dx + dy * dy <= 1:
                    self.blend(x, y, rgba)

    def save(self, relative):
        rows = (bytes(sum((p for p in self.pixels[y * self.width:(y + 1) * self.width]), []))
                for y in range(self.height))
        OUTPUT["sprites/" + relative + ".png"] = png_bytes(self.width, self.height, rows)


def effect_pictures():
    bill = Canvas(64, 32, [0, 0, 0, 0])
    bill.polygon([(2, 4), (62, 4), (62, 28), (2, 28)], hex_rgba(BILL_GREEN))
    bill.ellipse(32, 16, 8, 8, hex_rgba("#F2E6B3"))
    bill.save("Effects/Bill")
    # Drawn K times the 96-pixel design: the bubbles stand up to about 400 pixels tall on a 1125 x 2436
    # phone, so that they are never magnified.
    K = 6
    faces = {"Cool": "#3FA9F5", "Cute": "#FF8FC8", "Happy": "#FFC93C", "Kiss": "#FF4F6D"}
    for name, colour in faces.items():
        c = Canvas(96 * K, 96 * K, [0, 0, 0, 0])
        c.ellipse(48 * K, 44 * K, 40 * K, 36 * K, hex_rgba("#FFFFFF"))
        c.polygon([(38 * K, 74 * K), (50 * K, 74 * K), (34 * K, 92 * K)], hex_rgba("#FFFFFF"))
        c.ellipse(48 * K, 44 * K, 30 * K, 28 * K, hex_rgba(colour))
        if name == "Cool":
            c.polygon([(24 * K, 34 * K), (72 * K, 34 * K), (70 * K, 44 * K), (26 * K, 44 * K)], hex_rgba("#212121"))
            c.polygon([(36 * K, 56 * K), (60 * K, 56 * K), (58 * K, 60 * K), (38 * K, 60 * K)], hex_rgba("#212121"))
        elif name == "Cute":
            c.ellipse(38 * K, 40 * K, 4 * K, 6 * K, hex_rgba("#212121"))
            c.ellipse(58 * K, 40 * K, 4 * K, 6 * K, hex_rgba("#212121"))
            c.ellipse(30 * K, 52 * K, 5 * K, 3 * K, hex_rgba("#FFFFFF80"))
            c.ellipse(66 * K, 52 * K, 5 * K, 3 * K, hex_rgba("#FFFFFF80"))
        elif name == "Happy":
            c.ellipse(38 * K, 38 * K, 4 * K, 4 * K, hex_rgba("#212121"))
            c.ellipse(58 * K, 38 * K, 4 * K, 4 * K, hex_rgba("#212121"))
            c.ellipse(48 * K, 54 * K, 14 * K, 8 * K, hex_rgba("#212121"))
            c.ellipse(48 * K, 50 * K, 14 * K, 6 * K, hex_rgba(colour))
        else:
            c.ellipse(40 * K, 44 * K, 9 * K, 8 * K, hex_rgba("#FFFFFF"))
            c.ellipse(56 * K, 44 * K, 9 * K, 8 * K, hex_rgba("#FFFFFF"))
            c.polygon([(32 * K, 47 * K), (64 * K, 47 * K), (48 * K, 64 * K)], hex_rgba("#FFFFFF"))
        c.save("Bubbles/" + name)


# The files whose code alone draws the effects' and the world's pictures.
CODE_PICTURE_SOURCES = ("generate.py", "ground_art.py", "png_files.py")


def draw_code_pictures():
    before = set(OUTPUT)
    effect_pictures()
    drawn = {relative: OUTPUT.pop(relative) for relative in set(OUTPUT) - before}
    for key, picture in ground_art.pictures().items():
        drawn["sprites/" + key + ".png"] = picture
    return drawn


def code_pictures():
    """The pictures drawn from code alone (the bills, the bubbles, the world's surfaces, the shadow): path
    -> PNG bytes. No workbook changes them, and drawing them takes seconds, so they are kept in the user's
    cache folder for each version of the code that draws them (and of zlib, which compresses them): a
    workbook saved under make watch-content is built without drawing them again. A cache that cannot be
    read or written, or whose files do not match their recorded digests, is drawn afresh."""
    version = hashlib.sha256(zlib.ZLIB_RUNTIME_VERSION.encode())
    for name in CODE_PICTURE_SOURCES:
        version.update(read_bytes(os.path.join(os.path.dirname(os.path.abspath(__file__)), name)) or b"")
    cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache"),
                         "room-runner", "code-pictures-" + version.hexdigest()[:24])
    try:
        with open(os.path.join(cache, "digests.json"), encoding="utf-8") as file:
            digests = json.load(file)
        kept = {relative: read_bytes(os.path.join(cache, relative)) for relative in digests}
        if all(data is not None and hashlib.sha256(data).hexdigest() == digests[relative]
               for relative, data in kept.items()):
            return kept
    except (OSError, ValueError, TypeError, AttributeError):
        pass
    drawn = draw_code_pictures()
    try:
        for relative, data in drawn.items():
            os.makedirs(os.path.dirname(os.path.join(cache, relative)), exist_ok=True)
            with open(os.path.join(cache, relative), "wb") as file:
                file.write(data)
        with open(os.path.join(cache, "digests.json"), "w", encoding="utf-8") as file:
            json.dump({relative: hashlib.sha256(data).hexdigest() for relative, data in drawn.items()}, file)
    except OSError:
        pass  # no cache: the next run draws them again
    return drawn


# --- the game's bounds --------------------------------------------------------------------------------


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


# --- pictures ------------------------------------------------------------------------------------------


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


# --- all -------------------------------------------------------------------------------------------------


def read_content(content, excel2json):
    """The levels and rooms of the workbooks, and the data sets excel2json made of them."""
    with workbooks.scratch_folder() as scratch:
        level_sheets = workbooks.read_workbook(os.path.join(content, "Levels.xlsx"), excel2json, scratch)
        room_sheets = workbooks.read_workbook(os.path.join(content, "Rooms.xlsx"), excel2json, scratch)
    levels = tables.levels_from([sheet for sheet, _, _ in level_sheets], "Levels.xlsx")
    rooms = tables.rooms_from([sheet for sheet, _, _ in room_sheets], "Rooms.xlsx")
    for _, data_name, raw in level_sheets + room_sheets:
        OUTPUT["text/Data/%s.json" % data_name] = raw
    return levels, rooms


def build(levels, rooms):
    pooled_templates()
    prop_templates()
    scenery_templates()
    for number, level in enumerate(levels, start=1):
        write_json("templates/Level%d.json" % number, level_template("Level%d" % number, level))
    for room in rooms:
        write_json("templates/%s.json" % room["name"], room_template(room))
        write_json("materials/%s.json" % room["name"], {"color": room["sky"], "texture": "World/Sky"})
    OUTPUT.update(code_pictures())
    write_materials()


def read_bytes(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError:
        return None


def changed_files(assets):
    return [relative for relative, data in sorted(OUTPUT.items())
            if read_bytes(os.path.join(assets, relative)) != data]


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


def stage_and_move(assets, changed, pictures, item_pictures):
    """Writes everything into a scratch copy of the assets, draws the pictures there, and only when all
    of it succeeded moves the files whose bytes differ into `assets`. Returns them."""
    with workbooks.scratch_folder() as scratch:
        stage = os.path.join(scratch, "assets")
        if pictures and os.path.isdir(assets):
            shutil.copytree(assets, stage)
        for relative in changed:
            path = os.path.join(stage, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as file:
                file.write(OUTPUT[relative])
        written = list(changed)
        if pictures:
            draw_pictures(item_pictures, stage, pictures)
            for key in pictures:
                relative = "sprites/%s.png" % key
                if relative not in written and read_bytes(os.path.join(stage, relative)) != read_bytes(
                        os.path.join(assets, relative)):
                    written.append(relative)
        for relative in sorted(written):
            path = os.path.join(assets, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copyfile(os.path.join(stage, relative), path + ".new")
            os.replace(path + ".new", path)
        return sorted(written)


def main():
    parser = argparse.ArgumentParser(description="Builds the game's content under assets/ from the workbooks.")
    parser.add_argument("--excel2json", default=os.path.join(ROOT, "build", "bin", "excel2json"))
    parser.add_argument("--content", default=os.path.join(ROOT, "content"), help="folder of the workbooks")
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"), help="folder written")
    parser.add_argument("--item-pictures", help="program that draws the item pictures and room previews")
    parser.add_argument("--redraw-pictures", action="store_true",
                        help="draw every item picture and preview again (after a change of item-pictures)")
    parser.add_argument("--check", action="store_true", help="write nothing; fail if a file would change")
    parser.add_argument("--quiet", action="store_true", help="leave out the economy summary")
    arguments = parser.parse_args()
    if not os.access(arguments.excel2json, os.X_OK):
        sys.exit("generate.py: no excel2json at %s (build it: make build, or pass --excel2json)"
                 % arguments.excel2json)
    if arguments.item_pictures and not os.access(arguments.item_pictures, os.X_OK):
        sys.exit("generate.py: no item-pictures at %s" % arguments.item_pictures)
    try:
        levels, rooms = read_content(arguments.content, arguments.excel2json)
        check_record_counts(levels, rooms, loader_bounds()[0])
        build(levels, rooms)
        check_game_bounds(arguments.assets)
        changed = changed_files(arguments.assets)
        pictures = pictures_to_draw(arguments.assets, rooms, arguments.redraw_pictures)
        if arguments.check:
            for relative in changed:
                print("not what the workbooks make: assets/%s" % relative)
            for key in pictures:
                print("a picture to draw again: assets/sprites/%s.png" % key)
            sys.exit(1 if changed or pictures else 0)
        if pictures and not arguments.item_pictures:
            raise workbooks.ContentError("these pictures show what changed and need item-pictures (pass "
                                         "--item-pictures; make content does), so nothing is written: %s"
                                         % ", ".join("sprites/%s.png" % key for key in pictures))
        written = stage_and_move(arguments.assets, changed, pictures, arguments.item_pictures)
    except workbooks.ContentError as refusal:
        sys.exit("generate.py: %s" % refusal)
    for relative in written:
        print("wrote assets/%s" % relative)
    if not written:
        print("nothing changed in %s" % arguments.assets)
    if not arguments.quiet:
        economy.report(levels, rooms, DOOR_Z)


if __name__ == "__main__":
    main()
