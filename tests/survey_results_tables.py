#!/usr/bin/env python3
"""Prints what a workbook or a CSV file written by survey-results holds, as JSON on standard output, read with
Python's own zipfile, XML and csv modules, so that the tool's writers are checked by readers of their own.

  survey_results_tables.py FILE.xlsx  ->  [{"name": sheet, "frozen": rows frozen, "rows": [[cell, ...], ...]}, ...]
  survey_results_tables.py FILE.csv   ->  {"bom": true|false, "rows": [[field, ...], ...]}

Workbook cells are numbers or strings; a cell the sheet leaves out is null.
"""
import csv
import io
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS = {"m": MAIN}


def column(ref):
    n = 0
    for ch in re.match("[A-Z]+", ref).group():
        n = n * 26 + ord(ch) - ord("A") + 1
    return n - 1


def value(cell, shared):
    kind = cell.get("t")
    if kind == "inlineStr":
        return "".join(t.text or "" for t in cell.iter("{%s}t" % MAIN))
    text = cell.findtext("m:v", namespaces=NS)
    if kind == "s":
        return shared[int(text)]
    if kind == "str":
        return text
    number = float(text)
    return int(number) if number.is_integer() else number


def workbook(path):
    archive = zipfile.ZipFile(path)
    broken = archive.testzip()
    if broken:
        sys.exit("damaged entry: " + broken)
    shared = []
    if "xl/sharedStrings.xml" in archive.namelist():
        for item in ET.fromstring(archive.read("xl/sharedStrings.xml")):
            shared.append("".join(t.text or "" for t in item.iter("{%s}t" % MAIN)))
    rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(archive.read("xl/_rels/workbook.xml.rels"))}
    sheets = []
    for sheet in ET.fromstring(archive.read("xl/workbook.xml")).find("m:sheets", NS):
        root = ET.fromstring(archive.read("xl/" + rels[sheet.get("{%s}id" % RELS)]))
        pane = root.find("m:sheetViews/m:sheetView/m:pane", NS)
        frozen = int(pane.get("ySplit", "0")) if pane is not None and pane.get("state") == "frozen" else 0
        rows = []
        for row in root.find("m:sheetData", NS):
            while len(rows) < int(row.get("r")) - 1:
                rows.append([])
            cells = []
            for cell in row:
                while len(cells) < column(cell.get("r")):
                    cells.append(None)
                cells.append(value(cell, shared))
            rows.append(cells)
        sheets.append({"name": sheet.get("name"), "frozen": frozen, "rows": rows})
    return sheets


def table(path):
    raw = open(path, "rb").read()
    text = raw.decode("utf-8-sig")
    return {"bom": raw.startswith(b"\xef\xbb\xbf"), "rows": list(csv.reader(io.StringIO(text, newline="")))}


if __name__ == "__main__":
    path = sys.argv[1]
    print(json.dumps(workbook(path) if path.endswith(".xlsx") else table(path), ensure_ascii=False))
