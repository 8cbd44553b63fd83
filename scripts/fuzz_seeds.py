#!/usr/bin/env python3
"""Seeds one fuzz target's corpus from the shared test spreadsheets.

Whole files go in as they are; the parts inside the zip packages go in as
single-part inputs (one selector byte, then the part), the form the targets
read without a container (see import/workbook/fuzz_inputs.h).
Usage: fuzz_seeds.py TARGET SHEETS_DIR OUT_DIR
"""
import os
import sys
import zipfile

target, sheets, out = sys.argv[1:4]
os.makedirs(out, exist_ok=True)

extensions = {"xlsx": ".xlsx", "xlsb": ".xlsb", "ods": ".ods", "xls": ".xls"}
parts = {
    "xlsx": [("xl/worksheets/", b"\x00"), ("xl/sharedStrings.xml", b"\x01"), ("xl/workbook.xml", b"\x02")],
    "xlsb": [("xl/worksheets/sheet", b"\x00"), ("xl/sharedStrings.bin", b"\x01"), ("xl/workbook.bin", b"\x02")],
    "ods": [("content.xml", b"\x00"), ("content.xml", b"\x01")],
}

def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

if target in extensions and os.path.isdir(sheets):
    for name in sorted(os.listdir(sheets)):
        if not name.endswith(extensions[target]):
            continue
        path = os.path.join(sheets, name)
        with open(path, "rb") as f:
            write(name, f.read())
        if target not in parts:
            continue
        with zipfile.ZipFile(path) as z:
            for info in z.infolist():
                for prefix, selector in parts[target]:
                    if info.filename.startswith(prefix) and info.file_size < 64 * 1024 \
                            and not info.filename.endswith(".rels"):
                        safe = info.filename.replace("/", "_")
                        write(f"{name}-{selector.hex()}-{safe}", selector + z.read(info))
