#!/usr/bin/python3
"""Writes the game's levels, rooms, effects, materials and pictures under assets/.

    /usr/bin/python3 tools/content/generate.py [--excel2json PROGRAM] [--item-pictures PROGRAM]
        [--content DIR] [--assets DIR] [--check] [--redraw-pictures]

The levels and rooms come from the workbooks content/Levels.xlsx and content/Rooms.xlsx, which excel2json
(default build/bin/excel2json) turns into the JSON data sets assets/text/Data/<workbook>_<sheet>.json;
the templates are built by the modules beside this one. Only files whose bytes change are written, and nothing is
written when a workbook is refused. Everything is checked first, the names, the values and the game's
own bounds on templates; then the files are written into a scratch folder, the pictures drawn there, and
only when all of it succeeded the files that changed are moved into assets/ and listed. With --check
nothing is written: the files that would change are listed and the exit status is 1 if there are any;
the check also holds the files of the art and sound tools run by hand (interface_art.py, sounds.py) to
what they make now, naming each that differs.
The output is checked in, so the game needs no generation step. With --item-pictures, that program draws
the item pictures and room previews whose look changed (never for a price alone). `make content` runs
this with both programs.

What is built where: nodes.py the pieces of every template, props.py the effects, props and scenery,
characters.py the runner and its companions, tracks.py the levels, room_templates.py the rooms (their
looks in rooms.py), bounds.py the game's bounds on templates, item_pictures.py which door pictures to
draw again, code_drawn.py the pictures drawn from code alone (with effect_art.py and ground_art.py, all
drawn through drawing.py), content_output.py the files collected before anything is written.
"""

import argparse
import os
import shutil
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bounds import check_game_bounds, check_record_counts, loader_bounds  # noqa: E402
from code_drawn import code_pictures, tool_files  # noqa: E402
from content_output import OUTPUT, read_bytes, write_json  # noqa: E402
from item_pictures import draw_pictures, pictures_to_draw  # noqa: E402
from levels import DOOR_Z  # noqa: E402
from nodes import write_materials  # noqa: E402
from props import pooled_templates, prop_templates, scenery_templates  # noqa: E402
from room_templates import room_template  # noqa: E402
from tracks import level_template  # noqa: E402
import economy  # noqa: E402
import tables  # noqa: E402
import workbooks  # noqa: E402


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


def changed_files(assets):
    return [relative for relative, data in sorted(OUTPUT.items())
            if read_bytes(os.path.join(assets, relative)) != data]


def stale_tool_files(assets):
    """(tool, path) of each file the art and sound tools write that is not what they make now; the files
    under assets/ are looked for in `assets`."""
    stale = []
    for tool, relative, data in tool_files():
        under_assets = relative.startswith("assets/")
        path = os.path.join(assets, relative[len("assets/"):]) if under_assets else os.path.join(ROOT, relative)
        if read_bytes(path) != data:
            stale.append((tool, relative))
    return stale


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
            stale = stale_tool_files(arguments.assets)
            for tool, relative in stale:
                print("not what tools/content/%s makes: %s (run it again)" % (tool, relative))
            sys.exit(1 if changed or pictures or stale else 0)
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
