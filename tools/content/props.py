"""The pooled and shared templates (effects, the stack's bill), the props of the track (bills, piles,
gates, the buy door, the finish) and the scenery beside it."""

from characters import character_templates
from content_output import write_json
from effect_art import BILL_DARK, BILL_GREEN, BUBBLES
from nodes import LABEL_OUTLINE, label, node, shadow_blob, shape, trigger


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
    for name, colour in BUBBLES.items():
        # One picture that rises and fades over the character's head.
        write_json("templates/" + name + ".json", node(name, components=[
            {"type": "ParticleEffect", "burstCount": 1, "emissionRate": 0, "duration": 2.5, "startLifetime": 2.5,
             "startSpeed": 1.3, "spreadAngle": 0, "startSize": 3.6, "endSize": 4.2,
             "startColor": "#FFFFFF", "endColor": colour + "00", "maxParticles": 1,
             "sprite": {"asset": "Bubbles/" + name}}]))
    write_json("templates/AudioSource.json", node("AudioSource", components=[
        {"type": "AudioSource", "volume": 1.0}]))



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
    character_templates()
