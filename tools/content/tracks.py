"""The level templates: the track with its ground, scenery, props and doors, the finish, the field and
hills round it, the path to the room and the walk into it, the runner and its companions."""

import math

from characters import RUNNER_HAND, balloon, buddy
from levels import DOOR_Z, FINISH_Z, TRACK_END_Z
from nodes import darker, nested, node, shadow_blob, shape
from rooms import ROOM_RAISE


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
