#!/usr/bin/env python3
"""Prints what a workbook or a CSV file written by survey-results holds, as JSON on standard output, read with
Python's own zipfile, XML and csv modules, so that the tool's writers are checked by readers of their own.

  survey_results_tables.py FILE.xlsx  ->  [{"name": sheet, "frozen": rows frozen, "filter": its AutoFilter's range
                                           or null, "formulas": formula cells, "rows": [[cell, ...], ...],
                                           "reader": "zipfile"}, ...]
  survey_results_tables.py --openpyxl FILE.xlsx  ->  the same as openpyxl reads it ("reader": "openpyxl"), where
                                           openpyxl is installed (Debian: python3-openpyxl); else as above
  survey_results_tables.py --rows FILE.xlsx  ->  [{"name": sheet, "rows": rows, "last": its last row's number}, ...]
  survey_results_tables.py FILE.csv   ->  {"bom": true|false, "rows": [[field, ...], ...]}

Workbook cells are numbers or strings; a cell the sheet leaves out is null.
"""
import csv
import io
import json
import os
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
        auto_filter = root.find("m:autoFilter", NS)
        # Cells a spreadsheet would evaluate: a formula, or a string that is a formula's result.
        formulas = sum(1 for _ in root.iter("{%s}f" % MAIN)) + sum(
            1 for c in root.iter("{%s}c" % MAIN) if c.get("t") == "str"
        )
        sheets.append(
            {
                "name": sheet.get("name"),
                "frozen": frozen,
                "filter": auto_filter.get("ref") if auto_filter is not None else None,
                "formulas": formulas,
                "rows": rows,
                "reader": "zipfile",
            }
        )
    return sheets


def workbook_openpyxl(path):
    try:
        import openpyxl
    except ImportError:
        # Debian's python3-openpyxl is there for Debian's own interpreter, which may not be the one on PATH.
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
            if not os.environ.get("SURVEY_RESULTS_TABLES_SYSTEM"):
                os.environ["SURVEY_RESULTS_TABLES_SYSTEM"] = "1"
                os.execv(system, [system] + sys.argv)
        return workbook(path)
    sheets = []
    for ws in openpyxl.load_workbook(path, read_only=False).worksheets:
        rows = []
        for row in ws.iter_rows():
            cells = []
            for cell in row:
                value = cell.value
                if hasattr(value, "toordinal"):  # a date: the spreadsheets' serial day, as the XML has it
                    value = value.toordinal() - 693594
                elif isinstance(value, float) and value.is_integer():
                    value = int(value)
                cells.append(value)
            while cells and cells[-1] is None:
                cells.pop()
            rows.append(cells)
        frozen = ws.freeze_panes
        sheets.append(
            {
                "name": ws.title,
                "frozen": int(frozen[1:]) - 1 if frozen else 0,
                "filter": ws.auto_filter.ref,
                "rows": rows,
                "reader": "openpyxl",
            }
        )
    return sheets


def row_counts(path):
    """Per sheet its name, its number of rows and the number its last row carries, read as a stream: for sheets of a
    million rows."""
    archive = zipfile.ZipFile(path)
    rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(archive.read("xl/_rels/workbook.xml.rels"))}
    sheets = []
    for sheet in ET.fromstring(archive.read("xl/workbook.xml")).find("m:sheets", NS):
        rows, last = 0, 0
        with archive.open("xl/" + rels[sheet.get("{%s}id" % RELS)]) as part:
            for _, element in ET.iterparse(part):
                if element.tag == "{%s}row" % MAIN:
                    rows += 1
                    last = int(element.get("r"))
                    element.clear()
        sheets.append({"name": sheet.get("name"), "rows": rows, "last": last})
    return sheets


def table(path):
    raw = open(path, "rb").read()
    text = raw.decode("utf-8-sig")
    return {"bom": raw.startswith(b"\xef\xbb\xbf"), "rows": list(csv.reader(io.StringIO(text, newline="")))}


if __name__ == "__main__":
    if sys.argv[1] == "--openpyxl":
        print(json.dumps(workbook_openpyxl(sys.argv[2]), ensure_ascii=False))
    elif sys.argv[1] == "--rows":
        print(json.dumps(row_counts(sys.argv[2]), ensure_ascii=False))
    else:
        path = sys.argv[1]
        print(json.dumps(workbook(path) if path.endswith(".xlsx") else table(path), ensure_ascii=False))
