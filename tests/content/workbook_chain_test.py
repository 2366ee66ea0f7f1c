"""The content chain: workbooks -> excel2json -> data sets -> templates, and what the game makes of them.

    /usr/bin/python3 workbook_chain_test.py --excel2json PROGRAM --room-runner PROGRAM --item-pictures PROGRAM
        [unittest arguments]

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
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GENERATE = os.path.join(ROOT, "tools", "content", "generate.py")
PROGRAMS = {}

try:
    import openpyxl
except ImportError:
    openpyxl = None


def generate(*arguments, env=None):
    return subprocess.run([sys.executable, GENERATE, "--excel2json", PROGRAMS["excel2json"], "--quiet"] +
                          list(arguments), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)


def drawing(environment=None):
    """The environment of a run that draws with item-pictures. Under the sanitizers the graphics driver,
    loaded and unloaded by the window library, leaves caches the leak checker reports without a module
    name to pass over (the GL tests keep it loaded for that); such runs are not checked for leaks."""
    environment = dict(os.environ if environment is None else environment)
    environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    return environment


def edited_content(folder, workbook, sheet, cell, value):
    """A copy of content/ in `folder` with one cell of one workbook changed."""
    return edited_sheet(folder, workbook, sheet, lambda page: page.__setitem__(cell, value))


def edited_sheet(folder, workbook, sheet, edit):
    """A copy of content/ in `folder` with `edit` applied to one sheet of one workbook."""
    content = os.path.join(folder, "content")
    shutil.copytree(os.path.join(ROOT, "content"), content)
    path = os.path.join(content, workbook)
    book = openpyxl.load_workbook(path)
    edit(book[sheet])
    book.save(path)
    return content


def tree_files(folder):
    """Relative path -> bytes of every file under `folder`."""
    found = {}
    for directory, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(directory, name)
            with open(path, "rb") as file:
                found[os.path.relpath(path, folder)] = file.read()
    return found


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

    def test_the_check_names_each_file_the_art_and_sound_tools_would_make_otherwise(self):
        assets = os.path.join(self.folder, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        for relative in ("sounds/Get.wav", "sprites/UI/Coin.png"):
            with open(os.path.join(assets, relative), "r+b") as file:
                file.seek(60)
                file.write(b"\x00\x01\x02")
        os.remove(os.path.join(assets, "sprites", "UI", "Hand.png"))
        check = generate("--assets", assets, "--check")
        self.assertEqual(check.returncode, 1, check.stdout)
        self.assertEqual(sorted(line for line in check.stdout.splitlines() if line.startswith("not what")), [
            "not what tools/content/interface_art.py makes: assets/sprites/UI/Coin.png (run it again)",
            "not what tools/content/interface_art.py makes: assets/sprites/UI/Hand.png (run it again)",
            "not what tools/content/sounds.py makes: assets/sounds/Get.wav (run it again)"])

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
    def test_a_picture_is_drawn_again_only_when_its_look_changed_and_every_file_written_is_listed(self):
        assets = os.path.join(self.folder, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        before = tree_files(assets)

        def edit(page):
            page["B4"] = 225  # the Rug's price
            page["C5"] = "Plant"  # the Lamp looks like a plant
        content = edited_sheet(self.folder, "Rooms.xlsx", "Room1", edit)
        done = generate("--content", content, "--assets", assets, "--item-pictures", PROGRAMS["item-pictures"],
                        env=drawing())
        self.assertEqual(done.returncode, 0, done.stdout)
        changed = sorted(path for path, data in tree_files(assets).items() if before.get(path) != data)
        expected = ["sprites/Room1/Lamp.png", "sprites/Room1_Preview.png", "templates/Room1.json",
                    "text/Data/Rooms_Room1.json"]
        self.assertEqual(changed, expected)
        self.assertEqual([line for line in done.stdout.splitlines() if line.startswith("wrote ")],
                         ["wrote assets/" + path for path in expected])

        again = generate("--content", content, "--assets", assets, "--item-pictures", PROGRAMS["item-pictures"],
                         env=drawing())
        self.assertEqual(again.returncode, 0, again.stdout)
        self.assertNotIn("wrote ", again.stdout)

    def test_item_pictures_draws_the_checked_in_bytes_whatever_the_host_asks_for(self):
        assets = os.path.join(self.folder, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        keys = ["Room3/Fridge", "Wall3", "Room3_Preview"]
        # Settings that change the software rasteriser's pixels when they are heeded.
        host = drawing(dict(os.environ, GALLIUM_OVERRIDE_CPU_CAPS="avx", LP_NUM_THREADS="1",
                            LP_NATIVE_VECTOR_WIDTH="256"))
        command = [PROGRAMS["item-pictures"], "--assets", assets]
        for key in keys:
            command += ["--only", key]
        done = subprocess.run(command, env=host, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.assertEqual(done.returncode, 0, done.stdout)
        for key in keys:
            with self.subTest(key=key), open(os.path.join(ROOT, "assets", "sprites", key + ".png"), "rb") as shipped, \
                    open(os.path.join(assets, "sprites", key + ".png"), "rb") as drawn:
                self.assertEqual(drawn.read(), shipped.read())

    def test_item_pictures_refuses_an_object_name_that_would_leave_the_sprites_folder(self):
        assets = os.path.join(self.folder, "game", "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        path = os.path.join(assets, "templates", "Room1.json")
        with open(path) as file:
            room = json.load(file)
        child(room, "Rug")["name"] = "../../../escape"
        with open(path, "w") as file:
            json.dump(room, file)
        done = subprocess.run([PROGRAMS["item-pictures"], "--assets", assets, "--only", "Room1/../../../escape"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=drawing())
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertIn('the object name "../../../escape" is not a plain name', done.stdout)
        escaped = [os.path.join(d, n) for d, _, names in os.walk(self.folder) for n in names if n == "escape.png"]
        self.assertEqual(escaped, [])

    @unittest.skipIf(openpyxl is None, "needs openpyxl to edit a workbook")
    def test_content_beyond_the_games_bounds_is_refused_before_anything_is_written(self):
        def many_rows(page):
            page.delete_rows(4, page.max_row)  # row 3 keeps the level's colours
            for i in range(2000):  # three props a row, each several objects: beyond a template's bound
                page.append([7 + i * 0.05, "s10", "p100", "g30"])

        def many_items(page):
            for i in range(4000):
                page.append(["Extra%d" % i, 5000 + i, "Lamp", None, None, 0, 0, 10, 0])
        cases = [
            ("Levels.xlsx", "Level1", many_rows,
             "Levels.xlsx, sheet Level1: the template would build"),
            ("Rooms.xlsx", "Room2", many_items, "Rooms.xlsx, sheet Room2: the template would build"),
        ]
        for workbook, sheet, edit, message in cases:
            with self.subTest(sheet=sheet), tempfile.TemporaryDirectory(dir=self.folder) as folder:
                content = edited_sheet(folder, workbook, sheet, edit)
                assets = os.path.join(folder, "assets")
                os.mkdir(assets)
                done = generate("--content", content, "--assets", assets)
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn(message, done.stdout)
                self.assertIn("the game builds at most 20000 from one template", done.stdout)
                self.assertEqual(os.listdir(assets), [])

    def test_a_zip_bomb_is_refused_before_it_is_read(self):
        content = os.path.join(self.folder, "content")
        shutil.copytree(os.path.join(ROOT, "content"), content)
        path = os.path.join(content, "Rooms.xlsx")
        with zipfile.ZipFile(os.path.join(ROOT, "content", "Rooms.xlsx")) as shipped, \
                zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as book:
            for member in shipped.infolist():
                bomb = member.filename == "xl/worksheets/sheet1.xml"
                book.writestr(member.filename, bytes(16 << 20) if bomb else shipped.read(member))  # some 16 KB
        assets = os.path.join(self.folder, "assets")
        os.mkdir(assets)
        done = generate("--content", content, "--assets", assets)
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertIn("Rooms.xlsx: sheet Room1: excel2json failed", done.stdout)
        self.assertIn("part xl/worksheets/sheet1.xml has a compression ratio that marks a zip bomb", done.stdout)
        self.assertEqual(os.listdir(assets), [])

    @unittest.skipIf(openpyxl is None, "needs openpyxl to edit a workbook")
    def test_a_bad_value_is_refused_naming_the_cell_and_nothing_is_written(self):
        cases = [
            ("Rooms.xlsx", "Room2", "B4", -5, "Rooms.xlsx, sheet Room2, cell B4: price must be 0 or more"),
            ("Rooms.xlsx", "Room2", "B4", "cheap", "Rooms.xlsx, sheet Room2, cell B4: price needs a whole"),
            ("Rooms.xlsx", "Room3", "A5", "Rug",
             "Rooms.xlsx, sheet Room3, cell A5: duplicate item name Rug (first in sheet Room1, cell A4)"),
            ("Rooms.xlsx", "Room1", "D8", "Sofa", "Rooms.xlsx, sheet Room1, cell D8: the rival 'Sofa'"),
            ("Rooms.xlsx", "Room2", "A5", "../../../../escape",
             "Rooms.xlsx, sheet Room2, cell A5: the name '../../../../escape' is not a plain name"),
            ("Rooms.xlsx", "Room1", "A4", "Rug Big", "Rooms.xlsx, sheet Room1, cell A4: the name 'Rug Big' is not"),
            ("Rooms.xlsx", "Room1", "A4", "Level",
             "Rooms.xlsx, sheet Room1, cell A4: the name Level is a key the game saves its progress under"),
            ("Rooms.xlsx", "Room3", "A4", "MoneyNumber", "Rooms.xlsx, sheet Room3, cell A4: the name MoneyNumber is"),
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
    parser.add_argument("--item-pictures", required=True)
    known, rest = parser.parse_known_args()
    PROGRAMS.update({"excel2json": known.excel2json, "room-runner": known.room_runner,
                     "item-pictures": known.item_pictures})
    unittest.main(argv=[sys.argv[0]] + rest)
