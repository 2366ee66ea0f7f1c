#!/usr/bin/python3
"""The economy of a runner who never steers: the one statement of how such a run plays, which the
content build reports and the content tests hold the game to.

    /usr/bin/python3 tools/content/economy.py --figures FILE [--data-sets DIR]

The runner stays on the middle lane from a fresh installation and plays the levels in turn. It meets
every prop of the middle lane (a swinging gate there counts as met) up to where the level ends for it:
the finish, or, when the room has fewer items left than the track has doors, the last door that offers
one (the game moves the finish there and takes away what lies beyond). Money never drops below 0; at
every door it buys the item offered if the money affords it. The doors offer the items not yet owned,
cheapest first; buying one removes its rival, and at PROGRESS_TO_FINISH of a room's items the next room
follows.

With --figures this writes what every level played until each room is finished comes to, as JSON, from
the data sets the game ships (default assets/text/Data): for each level, the level and the room it is
played in, the money gained and lost to gates, each door's item and price and whether it is bought, and
whether the room is finished after it.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from levels import DOOR_Z, FINISH_Z  # noqa: E402
import tables  # noqa: E402
import workbooks  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
VALUE = {"s10": 10, "s20": 20, "p50": 50, "p100": 100, "g30": -30, "g50": -50, "g100": -100, "m50": -50}
PROGRESS_TO_FINISH = 0.8
MOST_LEVELS = 24


def middle_events(level, doors):
    events = [(z, "money", VALUE[lanes[1]]) for z, lanes in level["rows"] if lanes[1] != "-"]
    events += [(z, "door", i) for i, z in enumerate(doors)]
    return sorted(events)


def income(level, doors, end=FINISH_Z):
    """Money met on the middle lane up to `end`: gained, lost to gates."""
    values = [value for z, kind, value in middle_events(level, doors) if kind == "money" and z <= end]
    return sum(v for v in values if v > 0), -sum(v for v in values if v < 0)


def best_lane_income(level):
    return sum(max(0, *(VALUE.get(t, 0) for t in lanes)) for _, lanes in level["rows"])


class Room:
    def __init__(self, room):
        self.name = room["name"]
        self.items = sorted(room["items"], key=lambda item: item["price"])
        self.table = [item["name"] for item in self.items]
        self.rivals = {item["name"]: item.get("rival") for item in self.items}
        self.prices = {item["name"]: item["price"] for item in self.items}
        self.owned = set()

    def unowned(self):
        return [name for name in self.table if name not in self.owned]

    def unlock(self, name):
        if name not in self.table:
            return False
        self.owned.add(name)
        rival = self.rivals[name]
        if rival in self.table:
            self.table.remove(rival)
        return True

    def progress(self):
        return len(self.owned) / len(self.table)


def play_level(level, room, doors):
    """One level: {"gained", "lost", "doors": [{"z", "item", "price", "bought"}]}; the room keeps what
    is bought."""
    offered = room.unowned()[:len(doors)]
    if len(offered) == len(doors):
        end = FINISH_Z
    else:
        end = doors[len(offered) - 1] if offered else float("-inf")
    money = 0
    shown = []
    for z, kind, value in middle_events(level, doors):
        if z > end:
            break
        if kind == "money":
            money = max(0, money + value)
            continue
        name = offered[value]
        price = room.prices[name]
        bought = money >= price and room.unlock(name)
        if bought:
            money -= price
        shown.append({"z": z, "item": name, "price": price, "bought": bought})
    gained, lost = income(level, doors, end)
    return {"gained": gained, "lost": lost, "doors": shown}


def simulate(levels, rooms, doors, most_levels=MOST_LEVELS):
    """Every level played until each room is finished (at most `most_levels`), in order."""
    played = []
    room_index = 0
    room = Room(rooms[0])
    finished = 0
    for number in range(most_levels):
        run = play_level(levels[number % len(levels)], room, doors)
        run.update(level="Level%d" % (number % len(levels) + 1), room=room.name,
                   roomFinished=room.progress() >= PROGRESS_TO_FINISH)
        played.append(run)
        if run["roomFinished"]:
            finished += 1
            if finished == len(rooms):
                break
            room_index = (room_index + 1) % len(rooms)
            room = Room(rooms[room_index])
    return played


def levels_per_room(played):
    """(room, levels it took) of each room finished."""
    counts = []
    taken = 0
    for run in played:
        taken += 1
        if run["roomFinished"]:
            counts.append((run["room"], taken))
            taken = 0
    return counts


def report(levels, rooms, doors):
    for number, level in enumerate(levels, start=1):
        gained, lost = income(level, doors)
        print("Level%d: middle lane %d gained, %d lost to gates (net %d) on the whole track; best lanes %d"
              % (number, gained, lost, gained - lost, best_lane_income(level)))
    for room in rooms:
        prices = [item["price"] for item in room["items"]]
        print("%s: %d items, %d..%d, total %d" % (room["name"], len(prices), min(prices), max(prices), sum(prices)))
    for name, count in levels_per_room(simulate(levels, rooms, doors)):
        print("%s finished in %d levels on the middle lane" % (name, count))


def shipped_content(data_sets):
    """The levels and rooms of the data sets the game ships."""
    def sheets(workbook, stem, count):
        return [workbooks.data_set_sheet(os.path.join(data_sets, "%s_%s%d.json" % (workbook, stem, n)),
                                         workbook + ".xlsx", "%s%d" % (stem, n)) for n in range(1, count + 1)]
    return (tables.levels_from(sheets("Levels", "Level", tables.LEVEL_COUNT), "Levels.xlsx"),
            tables.rooms_from(sheets("Rooms", "Room", tables.ROOM_COUNT), "Rooms.xlsx"))


def main():
    parser = argparse.ArgumentParser(description="Writes the economy of a runner who never steers.")
    parser.add_argument("--figures", required=True, help="JSON file written")
    parser.add_argument("--data-sets", default=os.path.join(ROOT, "assets", "text", "Data"))
    arguments = parser.parse_args()
    try:
        levels, rooms = shipped_content(arguments.data_sets)
    except (OSError, workbooks.ContentError) as failure:
        sys.exit("economy.py: %s" % failure)
    with open(arguments.figures + ".new", "w", encoding="utf-8") as file:
        json.dump(simulate(levels, rooms, DOOR_Z), file, indent=1)
        file.write("\n")
    os.replace(arguments.figures + ".new", arguments.figures)


if __name__ == "__main__":
    main()
