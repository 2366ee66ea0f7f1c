"""The track every level shares; the levels themselves (rows of props, colours, scenery) are in
content/Levels.xlsx.

The track slides at 4 units a second: the finish at z 108 is reached about 27 seconds after play starts.
Rows stand every 3.4 units up to the doors, then one row between each two doors. The middle lane is the
run of a player who never steers: a decent run; the side lanes pay more to a player who steers.
"""

DOOR_Z = (70.0, 78.0, 86.0, 94.0, 102.0)
FINISH_Z = 108.0
TRACK_END_Z = 114.0

# The tokens of a lane: single bills, piles, gates, a swinging gate, and "-" for nothing.
TOKENS = ("s10", "s20", "p50", "p100", "g30", "g50", "g100", "m50", "-")
