#!/usr/bin/env python3
"""Prints the characters the page's font must hold: printable ASCII (numbers, the code's own
texts) and every other character in the texts of the scene and template files under the folder
given, within the range the interface loads from a font (up to U+00FF)."""
import json
import pathlib
import sys

INTERFACE_LAST = 0xFF


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)


characters = {chr(c) for c in range(0x20, 0x7F)}
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.json")):
    with open(path, encoding="utf-8") as file:
        for text in strings(json.load(file)):
            characters.update(c for c in text if 0x7F < ord(c) <= INTERFACE_LAST)
print("".join(sorted(characters)))
