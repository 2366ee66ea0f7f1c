"""The files the generator makes, collected before anything is written: relative path under assets/ -> bytes."""

import json


OUTPUT = {}


def write(relative, text):
    OUTPUT[relative] = text.encode("utf-8")


def write_json(relative, value):
    write(relative, json.dumps(value, indent=1) + "\n")


def read_bytes(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError:
        return None
