"""Reads the content workbooks through excel2json, one sheet at a time.

excel2json lists a workbook's sheets (--list-sheets) and converts one sheet (--sheet) into its data set,
with the cell of each value beside it (--cells), so that a refusal can name the cell: record i stands in
row 3 + i (the converter ends a sheet at its first blank row). excel2json reads a workbook within its
bounds (a part that marks a zip bomb is refused before it is read); a data set larger than
MAX_DATA_SET_BYTES is refused here too, far beyond what the game's templates can hold.
"""

import json
import os
import subprocess
import tempfile

MAX_DATA_SET_BYTES = 64 << 20


class ContentError(Exception):
    """A value the content cannot be built from; the text names the workbook, the sheet and the cell."""


class Sheet:
    """The records of one sheet, with the cells they came from."""

    def __init__(self, workbook, name, records, cells):
        self.workbook = workbook
        self.name = name
        self.records = records
        self.columns = cells.get("columns", {})  # field name -> column letters
        self.cells = cells.get("records", [])  # per record: field -> {"cell", "text"}

    def cell(self, index, field):
        return "%s%d" % (self.columns.get(field, "?"), index + 3)

    def typed(self, index, field):
        """What the cell of a record holds as typed (a value the converter could not read is null)."""
        cells = self.cells[index] if index < len(self.cells) else {}
        return cells.get(field, {}).get("text", "")

    def error(self, index, field, message):
        return ContentError("%s, sheet %s, cell %s: %s" % (os.path.basename(self.workbook), self.name,
                                                           self.cell(index, field), message))

    def sheet_error(self, message):
        return ContentError("%s, sheet %s: %s" % (os.path.basename(self.workbook), self.name, message))


def run_excel2json(excel2json, arguments):
    return subprocess.run([excel2json] + arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def complaint(done):
    """What excel2json said went wrong: its own lines, without the log of the sheets it read."""
    lines = done.stderr.strip().splitlines()
    return "\n".join([line for line in lines if line.startswith("excel2json:")] or lines)


def sheet_names(path, excel2json):
    done = run_excel2json(excel2json, [path, "--list-sheets"])
    try:
        names = json.loads(done.stdout) if done.returncode == 0 else None
    except ValueError:
        names = None
    if not isinstance(names, list):
        raise ContentError("%s: cannot be read as a workbook (%s)" % (os.path.basename(path), complaint(done)))
    return names


def read_json(path, what):
    with open(path, "rb") as file:
        raw = file.read()
    try:
        return raw, json.loads(raw.decode("utf-8-sig"))
    except ValueError as failure:
        raise ContentError("excel2json wrote no JSON %s (%s)" % (what, failure)) from None


def read_workbook(path, excel2json, scratch):
    """The sheets of a workbook not marked with a leading "~", with their records and the exact bytes
    excel2json wrote for each, converted under the name <workbook>_<sheet>."""
    workbook = os.path.basename(path)
    stem = os.path.splitext(workbook)[0]
    sheets = []
    for name in sheet_names(path, excel2json):
        if name.startswith("~"):
            continue
        data_name = "%s_%s" % (stem, name)
        done = run_excel2json(excel2json, [path, "--json-dir", scratch, "--name", data_name, "--sheet", name,
                                           "--cells"])
        if done.returncode != 0:
            raise ContentError("%s: sheet %s: excel2json failed: %s" % (workbook, name, complaint(done)))
        output = os.path.join(scratch, data_name + ".json")
        if not os.path.exists(output):
            raise ContentError("%s: sheet %s holds no record (rows 3 and on are empty)" % (workbook, name))
        if os.path.getsize(output) > MAX_DATA_SET_BYTES:
            raise ContentError("%s: sheet %s makes a data set of more than %d MiB, far beyond what the game's "
                               "templates can hold" % (workbook, name, MAX_DATA_SET_BYTES >> 20))
        where = "for sheet %s of %s" % (name, workbook)
        raw, records = read_json(output, where)
        _, cells = read_json(os.path.join(scratch, data_name + ".cells.json"), where)
        if isinstance(records, dict):
            records = [records]
        sheets.append((Sheet(path, name, records, cells), data_name, raw))
    return sheets


def data_set_sheet(path, workbook, name):
    """A sheet read back from the data set excel2json made of it, as the game loads it: without the cells
    of its values, which a refusal then cannot name."""
    _, records = read_json(path, "in %s" % path)
    if isinstance(records, dict):
        records = [records]
    if not isinstance(records, list) or not records or not all(isinstance(r, dict) for r in records):
        raise ContentError("%s: not the records of a sheet" % path)
    return Sheet(workbook, name, records, {"columns": {field: "?" for field in records[0]}})


def scratch_folder():
    return tempfile.TemporaryDirectory(prefix="room-runner-content-")
