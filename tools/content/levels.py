"""The three levels: colours, scenery and the props of each row (left, middle, right lane).

The track slides at 4 units a second: the finish at z 108 is reached about 27 seconds after play starts.
Rows stand every 3.4 units up to the doors, then one row between each two doors. The middle lane is the
run of a player who never steers: a decent run; the side lanes pay more to a player who steers.
Tokens: s10/s20 single bills, p50/p100 piles, g30/g50/g100 gates, m50 a swinging gate, - nothing.
"""

DOOR_Z = (70.0, 78.0, 86.0, 94.0, 102.0)
FINISH_Z = 108.0
TRACK_END_Z = 114.0

FIRST_ROW_Z = 6.0
ROW_STEP = 3.4


def rows(before_doors, between_doors):
    made = [(FIRST_ROW_Z + i * ROW_STEP, tuple(row.split())) for i, row in enumerate(before_doors)]
    assert made[-1][0] < DOOR_Z[0] - 2
    made += [((DOOR_Z[i] + DOOR_Z[i + 1]) / 2, tuple(row.split())) for i, row in enumerate(between_doors)]
    return made


LEVEL1 = {
    "ground": ("#F5F5F5", "#E0E0E0"), "curb": "#FF7043", "grass": "#9CCC65",
    "scenery": ("Tree", "Bush"), "buddy": "#4FC3F7", "balloon": "#FF5252", "confetti": "#FFEB3B",
    "rows": rows([
        "-    s20  -",
        "-    s20  -",
        "s20  p50  s20",
        "-    s20  -",
        "p50  g30  -",
        "-    s20  p50",
        "-    p50  -",
        "g50  s20  p100",
        "-    s20  -",
        "s20  p50  g30",
        "-    m50  -",
        "p100 s20  -",
        "-    p50  s20",
        "s20  s20  p50",
        "-    s20  -",
        "g50  s20  p100",
        "-    p50  -",
        "s20  s20  g50",
        "-    p50  -",
    ], [
        "-    p100 -",
        "s20  p100 g50",
        "-    p50  -",
        "p50  p100 -",
    ]),
}

LEVEL2 = {
    "ground": ("#FFF3E0", "#FFE0B2"), "curb": "#7E57C2", "grass": "#AED581",
    "scenery": ("Bush", "StreetLamp", "Tree"), "buddy": "#FFCA28", "balloon": "#AB47BC", "confetti": "#F06292",
    "rows": rows([
        "s20  s20  -",
        "-    s20  s20",
        "-    p50  -",
        "g30  s10  p50",
        "-    s20  -",
        "p100 p50  g50",
        "-    s20  s20",
        "s20  p50  g50",
        "-    s20  -",
        "-    m50  -",
        "p50  s20  -",
        "-    s20  p100",
        "g50  p50  -",
        "-    p50  s20",
        "p100 g30  -",
        "-    s20  p50",
        "s20  p50  g100",
        "-    s20  -",
        "-    s20  s20",
    ], [
        "g50  p100 -",
        "-    p100 p50",
        "s20  p50  -",
        "-    p100 g50",
    ]),
}

LEVEL3 = {
    "ground": ("#ECEFF1", "#CFD8DC"), "curb": "#26A69A", "grass": "#C5E1A5",
    "scenery": ("Rock", "Tree", "StreetLamp"), "buddy": "#FF8A65", "balloon": "#29B6F6", "confetti": "#81D4FA",
    "rows": rows([
        "-    s20  -",
        "s20  s20  s20",
        "-    p50  p50",
        "p50  s20  -",
        "-    s20  -",
        "g50  p50  p100",
        "-    p100 -",
        "-    m50  -",
        "s20  s20  p50",
        "p100 s20  g50",
        "-    p50  -",
        "-    p50  s20",
        "g100 s20  p100",
        "-    m50  -",
        "p50  s20  -",
        "-    p50  s20",
        "s20  g30  -",
        "-    s20  p100",
        "-    s20  -",
    ], [
        "s20  p100 -",
        "-    p100 g50",
        "p50  p50  -",
        "-    p100 s20",
    ]),
}

LEVELS = [LEVEL1, LEVEL2, LEVEL3]
