"""Reads the content workbooks through excel2json, one sheet at a time.

excel2json keeps only the last sheet of a workbook it converts, so each sheet is handed to it in a copy of
the workbook that lists that sheet alone. Besides the records, a sheet gives the cell of each value, so
that a refusal can name it: record i stands in row 3 + i (the converter ends a sheet at its first blank
row), and the column of a field is found in row 2 of the sheet.
"""

import json
import os
import re
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
RELATIONSHIP_ID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
WORKBOOK_PART = "xl/workbook.xml"
SHEET_ELEMENT = re.compile(rb"<(?:\w+:)?sheet\b[^>]*?/>")
NAME_ATTRIBUTE = re.compile(rb'\bname="([^"]*)"')


class ContentError(Exception):
    """A value the content cannot be built from; the text names the workbook, the sheet and the cell."""


def column_letters(number):
    letters = ""
    while number > 0:
        number, rest = divmod(number - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters


def column_number(letters):
    number = 0
    for letter in letters:
        number = number * 26 + ord(letter) - ord("A") + 1
    return number


def unescape(text):
    return (text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&apos;", "'")
            .replace("&amp;", "&"))


class Sheet:
    """The records of one sheet, with the cells they came from."""

    def __init__(self, workbook, name, records, texts):
        self.workbook = workbook
        self.name = name
        self.records = records
        self.texts = texts  # (row, column) -> cell text
        self.columns = header(texts)  # field name -> column number

    def cell(self, index, field):
        column = self.columns.get(field)
        letters = column_letters(column) if column else "?"
        return "%s%d" % (letters, index + 3)

    def typed(self, index, field):
        """What the cell of a record holds as typed (a value the converter could not read is null)."""
        return self.texts.get((index + 3, self.columns.get(field)), "")

    def error(self, index, field, message):
        return ContentError("%s, sheet %s, cell %s: %s" % (os.path.basename(self.workbook), self.name,
                                                           self.cell(index, field), message))

    def sheet_error(self, message):
        return ContentError("%s, sheet %s: %s" % (os.path.basename(self.workbook), self.name, message))


class Workbook:
    """A workbook file: its sheets in order and the cells of each."""

    def __init__(self, path):
        self.path = path
        try:
            with zipfile.ZipFile(path) as archive:
                self.parts = {name: archive.read(name) for name in archive.namelist()}
        except (OSError, zipfile.BadZipFile) as failure:
            raise ContentError("%s: cannot be read as a workbook (%s)" % (path, failure)) from None
        if WORKBOOK_PART not in self.parts:
            raise ContentError("%s: cannot be read as a workbook (no %s)" % (path, WORKBOOK_PART))
        self.sheet_elements = SHEET_ELEMENT.findall(self.parts[WORKBOOK_PART])
        self.sheet_names = [unescape(NAME_ATTRIBUTE.search(e).group(1).decode("utf-8"))
                            for e in self.sheet_elements]

    def fail(self, message):
        return ContentError("%s: %s" % (os.path.basename(self.path), message))

    def _sheet_part(self, index):
        workbook = ElementTree.fromstring(self.parts[WORKBOOK_PART])
        sheet = workbook.find(MAIN + "sheets")[index]
        relations = ElementTree.fromstring(self.parts["xl/_rels/workbook.xml.rels"])
        for relation in relations:
            if relation.get("Id") == sheet.get(RELATIONSHIP_ID):
                target = relation.get("Target")
                return target[1:] if target.startswith("/") else "xl/" + target
        raise self.fail("sheet %s has no part" % self.sheet_names[index])

    def _shared_strings(self):
        part = self.parts.get("xl/sharedStrings.xml")
        if part is None:
            return []
        return ["".join(t.text or "" for t in item.iter(MAIN + "t"))
                for item in ElementTree.fromstring(part).findall(MAIN + "si")]

    def cell_texts(self, index):
        """(row, column) -> the text of every cell of sheet `index` that has a value."""
        rows = ElementTree.fromstring(self.parts[self._sheet_part(index)]).find(MAIN + "sheetData")
        shared = None
        texts = {}
        for row in rows:
            for cell in row:
                reference = re.match(r"([A-Z]+)(\d+)", cell.get("r", ""))
                if not reference:
                    continue
                kind = cell.get("t")
                value = cell.find(MAIN + "v")
                if kind == "s":
                    shared = self._shared_strings() if shared is None else shared
                    text = shared[int(value.text)]
                elif kind == "inlineStr":
                    text = "".join(t.text or "" for t in cell.iter(MAIN + "t"))
                else:
                    text = value.text if value is not None and value.text else ""
                if text:
                    texts[(int(reference.group(2)), column_number(reference.group(1)))] = text
        return texts

    def single_sheet(self, index, path):
        """Writes a copy of the workbook that lists only sheet `index`."""
        text = self.parts[WORKBOOK_PART]
        for i, element in enumerate(self.sheet_elements):
            if i != index:
                text = text.replace(element, b"", 1)
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
            for name, data in self.parts.items():
                archive.writestr(name, text if name == WORKBOOK_PART else data)


def header(texts):
    """Field name -> column number, from row 2 up to its first empty cell."""
    columns = {}
    column = 1
    while texts.get((2, column)):
        columns.setdefault(texts[(2, column)], column)  # the leftmost column of a name is the one read
        column += 1
    return columns


def read_workbook(path, excel2json, scratch):
    """The sheets of a workbook not marked with a leading "~", with their records and the exact bytes
    excel2json wrote for each, converted under the name <workbook>_<sheet>."""
    workbook = Workbook(path)
    stem = os.path.splitext(os.path.basename(path))[0]
    sheets = []
    for index, name in enumerate(workbook.sheet_names):
        if name.startswith("~"):
            continue
        view = os.path.join(scratch, "%s-%d.xlsx" % (stem, index))
        workbook.single_sheet(index, view)
        data_name = "%s_%s" % (stem, name)
        done = subprocess.run([excel2json, view, "--json-dir", scratch, "--name", data_name],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            raise workbook.fail("sheet %s: excel2json failed: %s" % (name, done.stdout.strip()))
        output = os.path.join(scratch, data_name + ".json")
        if not os.path.exists(output):
            raise workbook.fail("sheet %s holds no record (rows 3 and on are empty)" % name)
        with open(output, "rb") as file:
            raw = file.read()
        try:
            records = json.loads(raw.decode("utf-8-sig"))
        except ValueError as failure:
            raise workbook.fail("sheet %s: excel2json wrote no JSON (%s)" % (name, failure)) from None
        if isinstance(records, dict):
            records = [records]
        sheets.append((Sheet(path, name, records, workbook.cell_texts(index)), data_name, raw))
    return sheets


def scratch_folder():
    return tempfile.TemporaryDirectory(prefix="room-runner-content-")
