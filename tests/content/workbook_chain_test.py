"""The content chain: workbooks -> excel2json -> data sets -> templates, and what the game makes of them.

    python3 workbook_chain_test.py --excel2json PROGRAM --room-runner PROGRAM [unittest arguments]

Edits of workbook copies need openpyxl (scripts/setup installs python3-openpyxl).
"""

import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GENERATE = os.path.join(ROOT, "tools", "content", "generate.py")
PROGRAMS = {}

try:
    import openpyxl
except ImportError:
    openpyxl = None


def generate(*arguments):
    return subprocess.run([sys.executable, GENERATE, "--excel2json", PROGRAMS["excel2json"], "--quiet"] +
                          list(arguments), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def edited_content(folder, workbook, sheet, cell, value):
    """A copy of content/ in `folder` with one cell of one workbook changed."""
    content = os.path.join(folder, "content")
    shutil.copytree(os.path.join(ROOT, "content"), content)
    path = os.path.join(content, workbook)
    book = openpyxl.load_workbook(path)
    book[sheet][cell] = value
    book.save(path)
    return content


def template(name):
    with open(os.path.join(ROOT, "assets", "templates", name + ".json")) as file:
        return json.load(file)


def child(node, name):
    return next(c for c in node.get("children", []) if c["name"] == name)


def standing_footprints(room):
    """(x0, z0, x1, z1) on the floor of each part of each item that stands higher than a rug."""
    for item in room["children"]:
        if item["name"] == "Shell":
            continue
        place = item.get("transform", {})
        ix, _, iz = place.get("localPosition", [0, 0, 0])
        yaw = math.radians(place.get("localEulerAngles", [0, 0, 0])[1])
        for part in item.get("children", []):
            meshes = [c for c in part.get("components", []) if c["type"] == "MeshRenderer"]
            if not meshes:
                continue  # a contact shadow lying on the floor
            shape = part["transform"]
            x, y, z = shape["localPosition"]
            sx, sy, sz = shape["localScale"]
            mesh = meshes[0]["mesh"]
            height = sy * 2 if mesh in ("Cylinder", "Capsule") else sy
            if y + height / 2 <= 0.2:
                continue
            corners = [(x + dx * sx / 2, z + dz * sz / 2) for dx in (-1, 1) for dz in (-1, 1)]
            turned = [(ix + cx * math.cos(yaw) + cz * math.sin(yaw), iz - cx * math.sin(yaw) + cz * math.cos(yaw))
                      for cx, cz in corners]
            yield (item["name"] + "/" + part["name"], min(p[0] for p in turned), min(p[1] for p in turned),
                   max(p[0] for p in turned), max(p[1] for p in turned))


class Chain(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="content-chain-")
        self.folder = self.scratch.name

    def tearDown(self):
        self.scratch.cleanup()

    def test_the_checked_in_assets_are_what_the_workbooks_make(self):
        done = generate("--check")
        self.assertEqual(done.returncode, 0, done.stdout)

    def test_the_grown_runner_stands_clear_of_every_item_of_every_room(self):
        grown_scale = 5  # the character's scale at the end of the walk into the room
        collider = next(c for c in template("Characters/Runner")["components"] if c["type"] == "BoxCollider")
        reach = collider["size"][0] / 2 * grown_scale
        for level in ("Level1", "Level2", "Level3"):
            points = child(child(child(template(level), "Track"), "Room"), "WayPoints")["children"]
            end_x, _, end_z = points[-1]["transform"]["localPosition"]
            for room in ("Room1", "Room2", "Room3"):
                for name, x0, z0, x1, z1 in standing_footprints(template(room)):
                    with self.subTest(level=level, room=room, part=name):
                        clear = (end_x + reach <= x0 or end_x - reach >= x1 or
                                 end_z + reach <= z0 or end_z - reach >= z1)
                        self.assertTrue(clear, "the runner at (%g, %g) stands in %s" % (end_x, end_z, name))

    @unittest.skipIf(openpyxl is None, "needs openpyxl to edit a workbook")
    def test_a_changed_price_reaches_the_door_label_and_fails_the_check(self):
        content = edited_content(self.folder, "Rooms.xlsx", "Room1", "B3", 150)  # Wall1, the cheapest
        check = generate("--content", content, "--check")
        self.assertEqual(check.returncode, 1)
        self.assertIn("assets/templates/Room1.json", check.stdout)
        self.assertIn("assets/text/Data/Rooms_Room1.json", check.stdout)
        self.assertNotIn("Room2.json", check.stdout)

        assets = os.path.join(self.folder, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        done = generate("--content", content, "--assets", assets)
        self.assertEqual(done.returncode, 0, done.stdout)
        dump = os.path.join(self.folder, "state.json")
        run = subprocess.run([PROGRAMS["room-runner"], "--headless", "--frames", "5", "--data-dir",
                              os.path.join(self.folder, "data"), "--dump-state", dump],
                             env=dict(os.environ, ROOM_RUNNER_ASSETS=assets), stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True)
        self.assertEqual(run.returncode, 0, run.stdout)
        with open(dump) as file:
            doors = json.load(file)["doors"]
        self.assertEqual([door["item"] for door in doors[:2]], ["Wall1", "Rug"])
        self.assertEqual(doors[0]["label"], "$150")
        self.assertEqual(doors[1]["label"], "$220")

    @unittest.skipIf(openpyxl is None, "needs openpyxl to edit a workbook")
    def test_a_bad_value_is_refused_naming_the_cell_and_nothing_is_written(self):
        cases = [
            ("Rooms.xlsx", "Room2", "B4", -5, "Rooms.xlsx, sheet Room2, cell B4: price must be 0 or more"),
            ("Rooms.xlsx", "Room2", "B4", "cheap", "Rooms.xlsx, sheet Room2, cell B4: price needs a whole"),
            ("Rooms.xlsx", "Room3", "A5", "Rug",
             "Rooms.xlsx, sheet Room3, cell A5: duplicate item name Rug (first in sheet Room1, cell A4)"),
            ("Rooms.xlsx", "Room1", "D8", "Sofa", "Rooms.xlsx, sheet Room1, cell D8: the rival 'Sofa'"),
            ("Levels.xlsx", "Level2", "C7", "s30", "Levels.xlsx, sheet Level2, cell C7: unknown token 's30'"),
            ("Levels.xlsx", "Level1", "A5", 3.0, "Levels.xlsx, sheet Level1, cell A5: z must lie after"),
            ("Levels.xlsx", "Level3", "F3", "orange", "Levels.xlsx, sheet Level3, cell F3: curb needs a colour"),
        ]
        for workbook, sheet, cell, value, message in cases:
            with self.subTest(cell="%s %s %s" % (workbook, sheet, cell)), \
                    tempfile.TemporaryDirectory(dir=self.folder) as folder:
                content = edited_content(folder, workbook, sheet, cell, value)
                assets = os.path.join(folder, "assets")
                os.mkdir(assets)
                done = generate("--content", content, "--assets", assets)
                self.assertEqual(done.returncode, 1)
                self.assertIn(message, done.stdout)
                self.assertEqual(os.listdir(assets), [])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--excel2json", required=True)
    parser.add_argument("--room-runner", required=True)
    known, rest = parser.parse_known_args()
    PROGRAMS.update({"excel2json": known.excel2json, "room-runner": known.room_runner})
    unittest.main(argv=[sys.argv[0]] + rest)
