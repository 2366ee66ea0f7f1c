"""Reads the content workbooks through excel2json, one sheet at a time.

excel2json keeps only the last sheet of a workbook it converts, so each sheet is handed to it in a copy of
the workbook that lists that sheet alone. Besides the records, a sheet gives the cell of each value, so
that a refusal can name it: record i stands in row 3 + i (the converter ends a sheet at its first blank
row), and the column of a field is found in row 2 of the sheet.

A workbook is read within bounds, as excel2json reads one, so that a small file cannot take the memory:
a part larger than its compressed size times MAX_RATIO is refused as a zip bomb, and so is one larger
than MAX_PART_BYTES (the content's sheets are a few kilobytes; a sheet that large would make templates
beyond what the game loads) or a workbook whose parts add up to more than MAX_WORKBOOK_BYTES.
"""

import io
import json
import os
import re
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
RELATIONS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
RELATIONSHIP_ID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
WORKBOOK_PART = "xl/workbook.xml"
SHEET_ELEMENT = re.compile(rb"<(?:\w+:)?sheet\b[^>]*?/>")
NAME_ATTRIBUTE = re.compile(rb'\bname="([^"]*)"')

# The zip bomb bounds of excel2json's reader, and the generator's own, smaller, size bounds.
MAX_RATIO = 500
RATIO_FLOOR = 1 << 20
MAX_PART_BYTES = 64 << 20
MAX_WORKBOOK_BYTES = 256 << 20
MAX_DATA_SET_BYTES = 64 << 20
READ_PIECE = 1 << 20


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
                self.parts = read_parts(path, archive)
        except (OSError, zipfile.BadZipFile, zipfile.LargeZipFile, NotImplementedError, EOFError,
                RuntimeError) as failure:
            raise ContentError("%s: cannot be read as a workbook (%s)" % (path, failure)) from None
        if WORKBOOK_PART not in self.parts:
            raise ContentError("%s: cannot be read as a workbook (no %s)" % (path, WORKBOOK_PART))
        self.sheet_elements = SHEET_ELEMENT.findall(self.parts[WORKBOOK_PART])
        self.sheet_names = [unescape(NAME_ATTRIBUTE.search(e).group(1).decode("utf-8"))
                            for e in self.sheet_elements]
        self._shared = None  # the shared strings, read when a cell first needs them

    def fail(self, message):
        return ContentError("%s: %s" % (os.path.basename(self.path), message))

    def _elements(self, part, tag, where=""):
        """The elements `tag` of a part as they are read, each let go after it is handed on; `where` starts
        the refusal of a part that is not XML."""
        try:
            for _, element in ElementTree.iterparse(io.BytesIO(self.parts[part])):
                if element.tag == tag:
                    yield element
                    element.clear()
        except ElementTree.ParseError as failure:
            raise self.fail("%spart %s is not well-formed XML (%s)" % (where, part, failure)) from None

    def _sheet_part(self, index):
        sheets = [sheet.get(RELATIONSHIP_ID) for sheet in self._elements(WORKBOOK_PART, MAIN + "sheet")]
        wanted = sheets[index] if index < len(sheets) else None
        if "xl/_rels/workbook.xml.rels" in self.parts:
            for relation in self._elements("xl/_rels/workbook.xml.rels", RELATIONS + "Relationship"):
                if wanted is not None and relation.get("Id") == wanted:
                    target = relation.get("Target") or ""
                    return target[1:] if target.startswith("/") else "xl/" + target
        raise self.fail("sheet %s has no part" % self.sheet_names[index])

    def _shared_strings(self):
        if self._shared is None:
            self._shared = [] if "xl/sharedStrings.xml" not in self.parts else [
                "".join(t.text or "" for t in item.iter(MAIN + "t"))
                for item in self._elements("xl/sharedStrings.xml", MAIN + "si")]
        return self._shared

    def cell_texts(self, index, last_row):
        """(row, column) -> the text of every cell of sheet `index` up to `last_row` that has a value. The
        part is read row by row, and each row let go once read."""
        part = self._sheet_part(index)
        if part not in self.parts:
            raise self.fail("sheet %s has no part %s" % (self.sheet_names[index], part))
        texts = {}
        for row in self._elements(part, MAIN + "row", "sheet %s: " % self.sheet_names[index]):
            for cell in row:
                reference = re.match(r"([A-Z]+)(\d+)", cell.get("r", ""))
                if not reference or int(reference.group(2)) > last_row:
                    continue
                kind = cell.get("t")
                value = cell.find(MAIN + "v")
                if kind == "s":
                    shared = self._shared_strings()
                    position = int(value.text) if value is not None and (value.text or "").isdigit() else -1
                    text = shared[position] if 0 <= position < len(shared) else ""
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


def read_parts(path, archive):
    """Every member of the archive, each checked against the bounds before it is read and while it is."""
    parts = {}
    total = 0
    name = os.path.basename(path)
    for member in archive.infolist():
        if member.file_size > MAX_PART_BYTES:
            raise ContentError("%s: part %s is %d bytes, more than the %d MiB a content workbook's part may "
                               "have" % (name, member.filename, member.file_size, MAX_PART_BYTES >> 20))
        if member.file_size > RATIO_FLOOR and member.file_size > MAX_RATIO * max(member.compress_size, 1):
            raise ContentError("%s: part %s has a compression ratio that marks a zip bomb"
                               % (name, member.filename))
        total += member.file_size
        if total > MAX_WORKBOOK_BYTES:
            raise ContentError("%s: its parts hold more than the %d MiB a content workbook may hold"
                               % (name, MAX_WORKBOOK_BYTES >> 20))
        data = bytearray()
        with archive.open(member) as stream:
            while True:
                piece = stream.read(READ_PIECE)
                if not piece:
                    break
                data += piece
                # The declared size is not trusted: a longer stream is refused as it comes.
                if len(data) > member.file_size:
                    raise ContentError("%s: part %s is longer than it declares" % (name, member.filename))
        parts[member.filename] = bytes(data)
    return parts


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
        if os.path.getsize(output) > MAX_DATA_SET_BYTES:
            raise workbook.fail("sheet %s makes a data set of more than %d MiB, far beyond what the game's "
                                "templates can hold" % (name, MAX_DATA_SET_BYTES >> 20))
        with open(output, "rb") as file:
            raw = file.read()
        try:
            records = json.loads(raw.decode("utf-8-sig"))
        except ValueError as failure:
            raise workbook.fail("sheet %s: excel2json wrote no JSON (%s)" % (name, failure)) from None
        if isinstance(records, dict):
            records = [records]
        # Record i stands in row 3 + i; the rows after the records are not read.
        sheets.append((Sheet(path, name, records, workbook.cell_texts(index, 2 + len(records))), data_name, raw))
    return sheets


def scratch_folder():
    return tempfile.TemporaryDirectory(prefix="room-runner-content-")
