"""The looks of the rooms: the shell and the models of the items, built from primitives. Which item has
which model, its name, price, rival, placeholder and placement are in content/Rooms.xlsx.

Room coordinates: the floor spans x -14..14 and z 0..28 (back wall at z 28, left wall at x -14), sized for
the character grown to five times its height at the end of the walk. A model is drawn around its own
origin, which the workbook places in the room.
"""


def P(name, mesh, pos, size, colour):
    return {"name": name, "mesh": mesh, "pos": list(pos), "size": list(size), "colour": colour}


# The room stands this much above the ground on its slab (the level raises it); a porch step halfway.
ROOM_RAISE = 0.4
OUTSIDE = "#E9DCC9"  # the walls' outer faces: rendered plaster
SLAB = "#A89F94"  # the foundation
CAP = "#FFFFFF"  # the tops of the walls


def shell(floor, wall, trim):
    """The floor on its slab, the back and left walls with their outer faces and capped tops, and a porch
    step at the front middle, where the path from the track arrives."""
    low = -ROOM_RAISE - 0.1  # a little into the ground, so no gap shows under the slab
    slab_height = 0.0 - low - 0.02
    return [P("Slab", "Cube", (-0.2, low + slab_height / 2, 14.2), (29.8, slab_height, 29.8), SLAB),
            P("Floor", "Cube", (0, -0.17, 14), (28.8, 0.4, 28.8), floor),
            P("BackWall", "Cube", (0, 6, 28.4), (28.8, 12, 0.4), wall),
            P("LeftWall", "Cube", (-14.2, 6, 14), (0.4, 12, 28.8), wall),
            P("BackOutside", "Cube", (-0.2, 5.9, 28.75), (29.6, 12.2, 0.3), OUTSIDE),
            P("LeftOutside", "Cube", (-14.55, 5.9, 14.2), (0.3, 12.2, 29.4), OUTSIDE),
            P("BackCap", "Cube", (-0.2, 12.05, 28.55), (29.7, 0.3, 0.9), CAP),
            P("LeftCap", "Cube", (-14.35, 12.05, 14.2), (0.9, 0.3, 29.5), CAP),
            P("CornerPost", "Cube", (14.45, 6, 28.6), (0.5, 12.4, 0.7), CAP),
            P("FrontPost", "Cube", (-14.4, 6, -0.05), (0.7, 12.4, 0.5), CAP),
            P("BaseboardBack", "Cube", (0, 0.4, 28.1), (28, 0.8, 0.2), trim),
            P("BaseboardLeft", "Cube", (-13.9, 0.4, 14), (0.2, 0.8, 28), trim),
            P("Porch", "Cube", (0, -ROOM_RAISE / 2 - 0.05, -1.3), (7.0, ROOM_RAISE / 2 + 0.1, 2.6), SLAB),
            P("PorchMat", "Cube", (0, -ROOM_RAISE / 2 + 0.01, -1.4), (3.2, 0.02, 1.6), trim)]


# Where a model's node stands relative to the place the workbook gives it. A wall's purchase bursts at
# (0, -6, -14) from its node and 20 times larger: with the node 6 above and 13 behind the middle of the
# wall, the burst comes off the new wall's face, a unit in front of it and high above the floor, rather
# than from the middle of the floor, and whatever stands before the wall hides it.
MODEL_ORIGINS = {name: (0.0, 6.0, 13.0) for name in ("Wall1", "Wall2", "Wall3")}

# Flat models cast no shadow worth drawing.
FLAT = ("Wall1", "Wall2", "Wall3", "Rug", "Carpet", "Tiles")


def footprint(model):
    """((x0, x1), (z0, z1)): the model's extent on the floor, for its contact shadow; None for a flat one."""
    if model in FLAT:
        return None
    xs, zs = [], []
    for part in MODELS[model]:
        (x, _, z), (w, _, d) = part["pos"], part["size"]
        xs += [x - w / 2, x + w / 2]
        zs += [z - d / 2, z + d / 2]
    return (min(xs), max(xs)), (min(zs), max(zs))


def wall(paint, stripe):
    # Placed high on the back wall (0, 6, 27.9): the burst of a wall purchase lands 6 down and 14
    # forward, in the middle of the floor.
    parts = [P("Paint", "Cube", (0, 0, 0), (27.6, 11.6, 0.2), paint)]
    for i, x in enumerate(range(-12, 13, 4)):
        parts.append(P("Stripe%d" % i, "Cube", (x, 0, -0.12), (0.8, 11.6, 0.05), stripe))
    return parts


def legs(prefix, half_x, half_z, height, size, colour):
    return [P("%s%d" % (prefix, i), "Cylinder", (sx * half_x, height / 2, sz * half_z), (size, height, size),
              colour) for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]


def cardboard_box():
    return [P("Box", "Cube", (0, 1.6, 0), (3.2, 3.2, 3.2), "#C8A165"),
            P("Tape", "Cube", (0, 3.2, 0), (0.6, 0.06, 3.3), "#E6D3A3"),
            P("Flap", "Cube", (0.9, 3.25, -0.6), (1.2, 0.08, 1.6), "#B48A52")]


def sofa(colour, cushion, round_arms):
    parts = [P("Seat", "Cube", (0, 1.5, 0), (12, 2, 4.6), colour),
             P("Back", "Cube", (0, 3.4, 1.7), (12, 4.4, 1.3), colour)]
    if round_arms:
        parts += [P("ArmLeft", "Cylinder", (-6.6, 1.9, 0), (1.8, 3.8, 4.6), colour),
                  P("ArmRight", "Cylinder", (6.6, 1.9, 0), (1.8, 3.8, 4.6), colour),
                  P("PillowLeft", "Sphere", (-3.5, 3.6, 0.6), (2.4, 2.4, 1.0), cushion),
                  P("PillowRight", "Sphere", (3.5, 3.6, 0.6), (2.4, 2.4, 1.0), cushion)]
    else:
        parts += [P("ArmLeft", "Cube", (-6.6, 2.1, 0), (1.4, 3.2, 4.6), colour),
                  P("ArmRight", "Cube", (6.6, 2.1, 0), (1.4, 3.2, 4.6), colour)]
        parts += [P("Cushion%d" % i, "Cube", (x, 2.75, -0.3), (3.7, 0.5, 3.6), cushion)
                  for i, x in enumerate((-3.9, 0, 3.9))]
    return parts + legs("Foot", 5.6, 1.9, 0.5, 0.5, "#3E2723")


def bed(blanket, headboard, posts):
    parts = [P("Frame", "Cube", (0, 0.9, 0), (9, 1.8, 12), headboard),
             P("Mattress", "Cube", (0, 2.3, -0.2), (8.6, 1.2, 11.4), "#F5F5F5"),
             P("Blanket", "Cube", (0, 2.95, -1.8), (8.8, 0.4, 8), blanket),
             P("PillowLeft", "Cube", (-2.1, 3.15, 4.3), (3.2, 0.8, 1.8), "#FFFFFF"),
             P("PillowRight", "Cube", (2.1, 3.15, 4.3), (3.2, 0.8, 1.8), "#FFFFFF")]
    if posts:
        parts += [P("Headboard", "Cube", (0, 3.2, 5.8), (8.2, 4.4, 0.5), headboard),
                  P("PostLeft", "Cylinder", (-4.4, 3.0, 5.8), (0.9, 6, 0.9), headboard),
                  P("PostRight", "Cylinder", (4.4, 3.0, 5.8), (0.9, 6, 0.9), headboard),
                  P("KnobLeft", "Sphere", (-4.4, 6.3, 5.8), (1.1, 1.1, 1.1), "#FFD54F"),
                  P("KnobRight", "Sphere", (4.4, 6.3, 5.8), (1.1, 1.1, 1.1), "#FFD54F")]
    else:
        parts += [P("Headboard", "Cube", (0, 3.6, 5.8), (9.4, 5.2, 0.6), headboard),
                  P("Panel", "Cube", (0, 4.2, 5.45), (7.6, 2.8, 0.1), blanket)]
    return parts


ROOM3_TILES = [P("Tile%d" % i, "Cube", (-8 + (i % 5) * 4, 0.05, -6 + (i // 5) * 4), (3.9, 0.1, 3.9),
                 "#FAFAFA" if (i % 5 + i // 5) % 2 == 0 else "#4DB6AC") for i in range(20)]

# The models by name: each item and each placeholder in Rooms.xlsx names one.
MODELS = {
    "Wall1": wall("#80CBC4", "#B2DFDB"),
    "Rug": [
        P("Base", "Cube", (0, 0.06, 0), (13, 0.12, 8), "#E57373"),
        P("Border", "Cube", (0, 0.08, 0), (11, 0.13, 6), "#FFCDD2"),
        P("Centre", "Cube", (0, 0.1, 0), (6, 0.14, 3), "#C62828")],
    "Lamp": [
        P("Base", "Cylinder", (0, 0.15, 0), (2, 0.3, 2), "#424242"),
        P("Pole", "Cylinder", (0, 4.2, 0), (0.3, 8, 0.3), "#616161"),
        P("Shade", "Cylinder", (0, 8.8, 0), (3, 2.4, 3), "#FFE082"),
        P("Bulb", "Sphere", (0, 7.8, 0), (1, 1, 1), "#FFFDE7")],
    "Plant": [
        P("Pot", "Cylinder", (0, 1.2, 0), (2.6, 2.4, 2.6), "#8D6E63"),
        P("Soil", "Cylinder", (0, 2.42, 0), (2.3, 0.1, 2.3), "#4E342E"),
        P("LeavesLow", "Sphere", (0, 4.2, 0), (3.2, 3.6, 3.2), "#388E3C"),
        P("LeavesLeft", "Sphere", (-1.0, 5.7, -0.2), (2.2, 2.4, 2.2), "#43A047"),
        P("LeavesRight", "Sphere", (1.0, 6.1, 0.3), (2.0, 2.4, 2.0), "#66BB6A")],
    "Table": [
        P("Top", "Cube", (0, 2.3, 0), (7, 0.5, 3.6), "#A1887F")] + legs("Leg", 3.0, 1.4, 2.1, 0.4, "#5D4037")
        + [P("Vase", "Cylinder", (1.8, 3.1, 0), (0.7, 1.2, 0.7), "#5C6BC0"),
        P("Book", "Cube", (-1.6, 2.65, 0.3), (1.6, 0.25, 1.1), "#EF5350")],
    "SofaGrey": sofa("#90A4AE", "#CFD8DC", False),
    "SofaPink": sofa("#F48FB1", "#FCE4EC", True),
    "TV": [
        P("Stand", "Cube", (0, 1.2, 0.4), (8, 2.4, 2.6), "#6D4C41"),
        P("Neck", "Cube", (0, 2.8, 0.6), (0.8, 0.8, 0.4), "#212121"),
        P("Screen", "Cube", (0, 5.3, 0.6), (8, 4.6, 0.4), "#212121"),
        P("Glass", "Cube", (0, 5.3, 0.38), (7.4, 4.0, 0.05), "#42A5F5"),
        P("Speaker", "Sphere", (3.0, 2.5, -0.3), (0.9, 0.9, 0.9), "#37474F")],
    "Wall2": wall("#9FA8DA", "#C5CAE9"),
    "Carpet": [
        P("Outer", "Cylinder", (0, 0.06, 0), (11, 0.12, 7), "#FFB74D"),
        P("Inner", "Cylinder", (0, 0.08, 0), (8, 0.13, 5), "#FFE0B2"),
        P("Dot", "Cylinder", (0, 0.1, 0), (3, 0.14, 2), "#FB8C00")],
    "Nightstand": [
        P("Body", "Cube", (0, 1.6, 0), (3.2, 3.2, 2.8), "#8D6E63"),
        P("Drawer", "Cube", (0, 2.1, -1.42), (2.7, 1.0, 0.06), "#D7CCC8"),
        P("Knob", "Sphere", (0, 2.1, -1.5), (0.35, 0.35, 0.35), "#FFD54F"),
        P("LampBase", "Cylinder", (0.6, 3.5, 0.2), (0.8, 0.6, 0.8), "#F5F5F5"),
        P("LampShade", "Sphere", (0.6, 4.3, 0.2), (1.4, 1.2, 1.4), "#FFF59D")],
    "Wardrobe": [
         P("Body", "Cube", (0, 5, 0), (7, 10, 3), "#6D4C41"),
         P("Gap", "Cube", (0, 5, -1.53), (0.15, 9.2, 0.06), "#3E2723"),
         P("HandleLeft", "Sphere", (-0.5, 5, -1.6), (0.4, 0.4, 0.4), "#FFD54F"),
         P("HandleRight", "Sphere", (0.5, 5, -1.6), (0.4, 0.4, 0.4), "#FFD54F"),
         P("Crown", "Cube", (0, 10.2, 0), (7.4, 0.4, 3.3), "#4E342E")],
    "Mirror": [
        P("Frame", "Cube", (0, 4.6, 0), (3.2, 7.2, 0.4), "#FFD54F"),
        P("Glass", "Cube", (0, 4.6, -0.22), (2.6, 6.4, 0.05), "#E1F5FE"),
        P("Shine", "Cube", (-0.6, 5.4, -0.26), (0.3, 3, 0.02), "#FFFFFF"),
        P("FootLeft", "Cube", (-1.2, 0.5, 0.3), (0.4, 1.0, 1.6), "#FFB300"),
        P("FootRight", "Cube", (1.2, 0.5, 0.3), (0.4, 1.0, 1.6), "#FFB300")],
    "BedBlue": bed("#3949AB", "#5C6BC0", False),
    "BedRed": bed("#E53935", "#8D6E63", True),
    "Desk": [
        P("Top", "Cube", (0, 3.4, 0), (6.4, 0.4, 3.2), "#BCAAA4")] + legs("Leg", 2.9, 1.3, 3.2, 0.4, "#795548")
        + [P("Laptop", "Cube", (0.5, 3.65, 0.1), (2, 0.1, 1.4), "#90A4AE"),
        P("LaptopScreen", "Cube", (0.5, 4.4, 0.75), (2, 1.4, 0.1), "#37474F"),
        P("Mug", "Cylinder", (-2, 3.95, -0.3), (0.6, 0.7, 0.6), "#EF5350")],

    "Wall3": wall("#FFCC80", "#FFE0B2"),
    "Tiles": ROOM3_TILES,
    "Stool": [
        P("Seat", "Cylinder", (0, 3.3, 0), (2.2, 0.5, 2.2), "#EF5350"),
        P("Leg", "Cylinder", (0, 1.6, 0), (0.4, 3.0, 0.4), "#B0BEC5"),
        P("Ring", "Cylinder", (0, 1.0, 0), (1.6, 0.15, 1.6), "#B0BEC5"),
        P("Foot", "Cylinder", (0, 0.1, 0), (1.8, 0.2, 1.8), "#78909C")],
    "HerbPot": [
        P("Pot", "Cylinder", (0, 1.5, 0), (3, 3, 3), "#A1887F"),
        P("Basil", "Sphere", (-0.6, 3.8, 0), (2.2, 2.2, 2.2), "#7CB342"),
        P("Mint", "Sphere", (0.7, 4.2, 0.3), (1.8, 2.4, 1.8), "#558B2F"),
        P("Chili", "Sphere", (0.2, 4.6, -0.8), (0.5, 0.7, 0.5), "#E53935")],
    "Fridge": [
        P("Body", "Cube", (0, 5.5, 0), (5, 11, 4.4), "#ECEFF1"),
        P("Split", "Cube", (0, 7.6, -2.22), (5.0, 0.12, 0.05), "#90A4AE"),
        P("HandleTop", "Cube", (-2.0, 9.0, -2.35), (0.3, 2, 0.3), "#90A4AE"),
        P("HandleLow", "Cube", (-2.0, 5.0, -2.35), (0.3, 2.6, 0.3), "#90A4AE"),
        P("Magnet", "Sphere", (1.2, 9.6, -2.25), (0.5, 0.5, 0.2), "#FF7043")],
    "TableRound": [
        P("Top", "Cylinder", (0, 3.6, 0), (6, 0.4, 6), "#FFE0B2"),
        P("Leg", "Cylinder", (0, 1.8, 0), (0.6, 3.4, 0.6), "#8D6E63"),
        P("Base", "Cylinder", (0, 0.1, 0), (3, 0.2, 3), "#6D4C41"),
        P("Bowl", "Sphere", (0, 4.0, 0), (1.8, 0.8, 1.8), "#FFB74D")],
    "TableSquare": [
        P("Top", "Cube", (0, 3.6, 0), (6.5, 0.4, 5), "#A5D6A7")] + legs("Leg", 2.9, 2.1, 3.4, 0.45, "#2E7D32")
        + [P("Jug", "Cylinder", (1.2, 4.3, 0), (0.8, 1.0, 0.8), "#4FC3F7")],
    "Oven": [
        P("Body", "Cube", (0, 2.2, 0), (5, 4.4, 4), "#B0BEC5"),
        P("Window", "Cube", (0, 1.9, -2.02), (3.6, 2, 0.06), "#263238"),
        P("Hob", "Cube", (0, 4.45, 0), (4.6, 0.1, 3.6), "#37474F"),
        P("Pan", "Cylinder", (-1, 4.7, 0), (1.8, 0.4, 1.8), "#212121"),
        P("KnobLeft", "Sphere", (-1.5, 3.7, -2.05), (0.4, 0.4, 0.2), "#ECEFF1"),
        P("KnobRight", "Sphere", (1.5, 3.7, -2.05), (0.4, 0.4, 0.2), "#ECEFF1")],
    "Counter": [
        P("Cabinet", "Cube", (0, 2.1, 0), (9, 4.2, 4), "#8D6E63"),
        P("Top", "Cube", (0, 4.4, 0), (9.4, 0.4, 4.4), "#F5F5F5"),
        P("DoorGap", "Cube", (0, 2.1, -2.02), (0.12, 3.6, 0.05), "#4E342E"),
        P("Sink", "Cube", (2, 4.62, 0), (2.6, 0.1, 2.2), "#90A4AE"),
        P("Tap", "Cylinder", (2, 5.2, 1.0), (0.3, 1.2, 0.3), "#CFD8DC")],
    "CardboardBox": cardboard_box(),
}
