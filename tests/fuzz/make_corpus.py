#!/usr/bin/python3
"""Writes the seed corpora of the workbook harnesses: the shipped workbooks and a few hand-made ones.

The converter harness reads its workbook as XML parts separated by the byte 0x1E (workbook, relationships,
shared strings, sheets); the reader harness reads whole .xlsx files. Run from anywhere; it rewrites the
seeds it makes and leaves the other corpus files (reproducers of past findings) alone.
"""
import io
import pathlib
import re
import sys
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "content"))
from workbooks import column_letters  # noqa: E402
FUZZ = ROOT / "tests" / "fuzz"
SEPARATOR = b"\x1e"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def workbook(names):
    sheets = "".join(f'<sheet name="{n}" sheetId="{i}" r:id="rId{i}"/>' for i, n in enumerate(names, 1))
    return f'<workbook xmlns="{MAIN}" xmlns:r="{RELS}"><sheets>{sheets}</sheets></workbook>'.encode()


def relationships(count, shared):
    rels = "".join(f'<Relationship Id="rId{i}" Type="{RELS}/worksheet" Target="worksheets/sheet{i}.xml"/>'
                   for i in range(1, count + 1))
    if shared:
        rels += f'<Relationship Id="rId0" Type="{RELS}/sharedStrings" Target="sharedStrings.xml"/>'
    return ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f"{rels}</Relationships>").encode()


def shared_strings(texts, count=None):
    items = "".join(f"<si><t>{t}</t></si>" for t in texts)
    count = len(texts) if count is None else count
    return f'<sst xmlns="{MAIN}" count="{count}" uniqueCount="{count}">{items}</sst>'.encode()


def sheet(rows):
    """rows: lists of cells, each cell XML text placed as it is."""
    body = "".join(f'<row r="{r}">{"".join(cells)}</row>' for r, cells in rows)
    return f'<worksheet xmlns="{MAIN}"><sheetData>{body}</sheetData></worksheet>'.encode()


def text(ref, value):
    return f'<c r="{ref}" t="inlineStr"><is><t>{value}</t></is></c>'


def number(ref, value):
    return f'<c r="{ref}"><v>{value}</v></c>'


class Book:
    def __init__(self, names, sheets, shared=None, workbook_part=None):
        self.parts = [workbook_part or workbook(names), relationships(len(sheets), shared is not None),
                      shared or b""] + sheets

    def joined(self):
        return SEPARATOR.join(self.parts)

    def xlsx(self):
        """Small parts stored as they are, so that the fuzzer's changes to them reach the XML."""
        names = ["xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml"]
        names += [f"xl/worksheets/sheet{i}.xml" for i in range(1, len(self.parts) - 2)]
        out = io.BytesIO()
        with zipfile.ZipFile(out, "w") as archive:
            for name, part in zip(names, self.parts):
                if part:
                    # A fixed date, so that making the seeds again changes no file.
                    member = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
                    member.compress_type = zipfile.ZIP_STORED if len(part) < 4096 else zipfile.ZIP_DEFLATED
                    archive.writestr(member, part)
        return out.getvalue()


def shipped(path):
    """The parts of a shipped workbook, its sheets renumbered in workbook order."""
    with zipfile.ZipFile(path) as archive:
        parts = {name: archive.read(name) for name in archive.namelist()}
    count = sum(1 for n in parts if n.startswith("xl/worksheets/sheet"))
    names = re.findall(rb'<sheet [^>]*name="([^"]*)"', parts["xl/workbook.xml"])
    sheets = [parts[f"xl/worksheets/sheet{i}.xml"] for i in range(1, count + 1)]
    return Book([n.decode() for n in names], sheets, parts.get("xl/sharedStrings.xml"))


def hand_made():
    types = ["int", "long", "float", "double", "bool", "string", "int[]", "long[]", "float[]", "double[]",
             "bool[]", "string[]"]
    refs = [column_letters(c) for c in range(1, len(types) + 1)]
    typed_rows = [
        (1, [text(f"{r}1", t) for r, t in zip(refs, types)]),
        (2, [text(f"{r}2", f"f{i}") for i, r in enumerate(refs)]),
        (3, [number("A3", 7), number("B3", 9007199254740993), number("C3", 0.1), number("D3", "-2.5E-3"),
             '<c r="E3" t="b"><v>1</v></c>', '<c r="F3" t="s"><v>0</v></c>', text("G3", "1,x,3"),
             text("H3", "5,,-6"), text("I3", "1.5,y"), text("J3", "1e3"), text("K3", "true,no,FALSE"),
             '<c r="L3" t="s"><v>1</v></c>']),
        (4, [number("A4", "2147483648"), text("F4", "é ü"), '<c r="C4" t="str"><f>A3*2</f><v>14</v></c>']),
        (6, [text("G6", "4")]),
    ]
    yield "typed", Book(["Typed", "~Ignored"], [sheet(typed_rows), sheet([(1, [text("A1", "int")])])],
                        shared_strings(["a, b", "x,y"]))
    # References out of order, a cell without one, a shared index past the table, a formula without a value.
    yield "odd_cells", Book(["Odd"], [sheet([(2, [number("B2", 1), "<c><v>2</v></c>"]),
                                             (1, ['<c r="A1" t="s"><v>5</v></c>', '<c r="C1"><f>1+1</f></c>'])])],
                            shared_strings(["int"]))
    # A shared-string table claiming far more items than it holds, and a cell at the last index it claims.
    yield "huge_shared_count", Book(["Huge"], [sheet([(1, ['<c r="A1" t="s"><v>0</v></c>']),
                                                      (2, ['<c r="A2" t="s"><v>4294967295</v></c>'])])],
                                    shared_strings(["int"], count=18446744073709551615))
    # A header of list columns out to XFD and one cell in the last row: a few hundred kilobytes that would
    # make every row to the last a record of 16,384 lists; refused at once.
    wide_types = ['<c t="s"><v>0</v></c>'] * 16384
    wide_names = [f"<c><v>{c}</v></c>" for c in range(16384)]
    yield "wide_xfd", Book(["Wide"], [sheet([(1, wide_types), (2, wide_names),
                                             (1048576, [number("A1048576", 1)])])],
                           shared_strings(["int[]"]))


def main():
    books = [(p.stem.lower(), shipped(p)) for p in sorted((ROOT / "content").glob("*.xlsx"))]
    books += list(hand_made())
    for name, book in books:
        (FUZZ / "converter" / "corpus" / f"{name}.parts").write_bytes(book.joined())
        if not name.startswith(("levels", "rooms")):
            (FUZZ / "xlsx_reader" / "corpus" / f"{name}.xlsx").write_bytes(book.xlsx())


if __name__ == "__main__":
    main()
