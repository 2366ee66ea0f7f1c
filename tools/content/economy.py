"""Plays the levels in turn on the middle lane, buying at every door that the money affords, and reports
how many levels each room takes. A swinging gate in the middle lane counts as met."""

VALUE = {"s10": 10, "s20": 20, "p50": 50, "p100": 100, "g30": -30, "g50": -50, "g100": -100, "m50": -50}
PROGRESS_TO_FINISH = 0.8


def middle_events(level, doors):
    events = [(z, "money", VALUE[lanes[1]]) for z, lanes in level["rows"] if lanes[1] != "-"]
    events += [(z, "door", i) for i, z in enumerate(doors)]
    return sorted(events)


def middle_income(level, doors):
    """Money met on the middle lane before the last door: gained, lost to gates."""
    gained = sum(v for z, kind, v in middle_events(level, doors) if kind == "money" and v > 0 and z < doors[-1])
    lost = -sum(v for z, kind, v in middle_events(level, doors) if kind == "money" and v < 0 and z < doors[-1])
    return gained, lost


def best_lane_income(level):
    return sum(max(0, *(VALUE.get(t, 0) for t in lanes)) for _, lanes in level["rows"])


class Room:
    def __init__(self, room):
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
    offered = room.unowned()[:len(doors)]
    last = doors[len(offered) - 1]
    money = 0
    bought = []
    for z, kind, value in middle_events(level, doors):
        if z > last:
            break
        if kind == "money":
            money = max(0, money + value)
        elif value < len(offered):
            name = offered[value]
            price = room.prices[name]
            if money >= price:
                if room.unlock(name):
                    money -= price
                    bought.append(name)
    return bought


def simulate(levels, rooms, doors, level_count=24):
    figures = []
    room_index = 0
    room = Room(rooms[0])
    levels_in_room = 0
    for number in range(level_count):
        levels_in_room += 1
        bought = play_level(levels[number % len(levels)], room, doors)
        if room.progress() >= PROGRESS_TO_FINISH:
            figures.append((rooms[room_index]["name"], levels_in_room))
            room_index = (room_index + 1) % len(rooms)
            room = Room(rooms[room_index])
            levels_in_room = 0
            if len(figures) == len(rooms):
                break
    return figures


def report(levels, rooms, doors):
    for number, level in enumerate(levels, start=1):
        gained, lost = middle_income(level, doors)
        print("Level%d: middle lane %d gained, %d lost to gates (net %d); best lanes %d"
              % (number, gained, lost, gained - lost, best_lane_income(level)))
    for room in rooms:
        prices = [item["price"] for item in room["items"]]
        print("%s: %d items, %d..%d, total %d" % (room["name"], len(prices), min(prices), max(prices), sum(prices)))
    for name, count in simulate(levels, rooms, doors):
        print("%s finished in %d levels on the middle lane" % (name, count))
