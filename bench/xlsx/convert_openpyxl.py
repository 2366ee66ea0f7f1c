#!/usr/bin/env python3
"""Reference converter for the excel2json benchmark: the same header, type and layout rules, read with
openpyxl in read-only mode. Usage: convert_openpyxl.py WORKBOOK OUTPUT_JSON"""
import json
import re
import struct
import sys

import openpyxl

INT = re.compile(r"^[+-]?[0-9]+$")
FLOAT = re.compile(r"^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$")


def cell_text(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "True" if value else "False"
    # Whole numbers in full up to 2^53 (beyond it the converter keeps the stored text, which openpyxl
    # does not give; the benchmark's numbers stay below).
    if isinstance(value, float) and value.is_integer() and abs(value) <= 2**53:
        return str(int(value))
    return str(value)


def parse_int(text, bits):
    text = text.strip()
    if not INT.match(text):
        return None
    value = int(text)
    return value if -(1 << (bits - 1)) <= value < (1 << (bits - 1)) else None


def parse_float(text):
    text = text.strip().replace(",", "")
    return float(text) if FLOAT.match(text) else None


def shortest_float32(value):
    single = struct.unpack("f", struct.pack("f", value))[0]
    for digits in range(1, 10):
        text = "%.*g" % (digits, single)
        if struct.unpack("f", struct.pack("f", float(text)))[0] == single:
            return float(text)
    return single


def parse_bool(text):
    text = text.strip().lower()
    return True if text == "true" else False if text == "false" else None


def or_zero(value, zero):
    return zero if value is None else value


SCALARS = {
    "string": lambda t: t,
    "int": lambda t: parse_int(t, 32),
    "long": lambda t: parse_int(t, 64),
    "float": lambda t: None if parse_float(t) is None else shortest_float32(parse_float(t)),
    "double": parse_float,
    "bool": parse_bool,
}
LISTS = {
    "string[]": lambda p: p,
    "int[]": lambda p: or_zero(parse_int(p, 32), 0),
    "long[]": lambda p: or_zero(parse_int(p, 64), 0),
    "double[]": lambda p: or_zero(parse_float(p), 0.0),
    "bool[]": lambda p: or_zero(parse_bool(p), False),
}


def parse_value(kind, text):
    if kind in SCALARS:
        return SCALARS[kind](text)
    if kind in LISTS:
        return [LISTS[kind](piece) for piece in text.split(",")]
    print("There is a data type error in the table==>" + kind, file=sys.stderr)
    return None


def layout(compact):
    out = []
    depth = 0
    in_string = escaped = False
    for c in compact:
        if in_string:
            out.append(c)
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif c == ",":
            out.append(",\n" + "  " * depth)
        elif c in "[{":
            depth += 1
            out.append(c + "\n" + "  " * depth)
        elif c in "]}":
            depth -= 1
            out.append("\n" + "  " * depth + c)
        else:
            out.append(c)
    return "".join(out).strip()


def main():
    workbook = openpyxl.load_workbook(sys.argv[1], read_only=True)
    sheet = workbook.worksheets[0]
    rows = sheet.iter_rows(values_only=True)
    types = [cell_text(v) for v in next(rows)]
    names = [cell_text(v) for v in next(rows)]
    columns = []
    for index, name in enumerate(names):
        if name == "":
            break
        columns.append((index, types[index] if index < len(types) else "", name))
    records = []
    for row in rows:
        record = {}
        for index, kind, name in columns:
            if name.startswith("~") or name in record:
                continue
            record[name] = parse_value(kind, cell_text(row[index] if index < len(row) else None))
        if all(v is None or v == "" for v in record.values()):
            break
        records.append(record)
    data = records[0] if len(records) == 1 else records
    compact = json.dumps(data, ensure_ascii=False, separators=(",", ":"))
    with open(sys.argv[2], "w", encoding="utf-8-sig", newline="") as out:
        out.write(layout(compact))


if __name__ == "__main__":
    main()
