#!/usr/bin/env python3
"""Checks the breakdowns, the side-by-side comparisons and the quality flags that survey-results shows against
counts computed here from the result files themselves, for the 6th-year questionnaires of parents (28) and pupils
(30): the files are read as bytes, the report and the comparison page with html.parser, the workbook with zipfile
and ElementTree.

  survey_results_breakdowns.py NOW_DIR OLD_DIR REPORT.html WORKBOOK.xlsx COMPARE.html

NOW_DIR and OLD_DIR are given exactly as they were given to the tool (its file names start with them). Prints
each mismatch and exits with 1 if there is any; prints what was checked otherwise.
"""
import html.parser
import os
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

SCALE = ["Да", "Скорее да, чем нет", "В зависимости от ситуации", "Скорее нет, чем да", "Нет"]
NONE = "нет ответа"
STATEMENTS = 44
SMALLEST = 5
AGES = {14: "11 лет", 15: "12 лет", 16: "13 лет", 17: "другой возраст"}

problems = []
checked = 0


def expect(what, got, wanted):
    global checked
    checked += 1
    if got != wanted:
        problems.append("%s: got %r, expected %r" % (what, got, wanted))


def percent(part, whole):
    if whole <= 0:
        return "0 %"
    tenths = (part * 2000 + whole) // (2 * whole)
    return "%d,%d %%" % (tenths // 10, tenths % 10)


def change(before, before_whole, after, after_whole):
    def tenths(p, w):
        return (p * 2000 + w) // (2 * w) if w > 0 else 0

    d = tenths(after, after_whole) - tenths(before, before_whole)
    sign = "+" if d > 0 else "\u2212" if d < 0 else ""
    return "%s%d,%d" % (sign, abs(d) // 10, abs(d) % 10)


# ---- the result files -------------------------------------------------------------------------------------------

class Respondent:
    def __init__(self, shown, raw):
        lines = raw.decode("cp1251").split("\r\n")
        self.shown, self.raw = shown, raw
        self.code, self.age, self.territory = int(lines[1]), int(lines[2]), int(lines[3])
        rows = {}
        for line in lines[4:]:
            if line:
                q, n, _ = line.split(",", 2)
                rows.setdefault(int(q), set()).add(int(n))
        # A statement answered by one row has that value; none or two rows count as no answer.
        self.values = {}
        for q in range(1, STATEMENTS + 1):
            ticked = rows.get(q, set())
            self.values[q] = next(iter(ticked)) if len(ticked) == 1 else 0
        self.remarks = 45 in rows

    def column(self, measure):
        """The column (0-based) that the respondent counts in for measure q1..q44 or q45."""
        if measure == 45:
            return 0 if self.remarks else 1
        value = self.values[measure]
        return value - 1 if value else len(SCALE)

    def straight(self):
        first = self.values[1]
        return first if first and all(self.values[q] == first for q in self.values) else 0


def read(folder):
    found = []
    for base, _, names in os.walk(folder):
        for name in names:
            if name.endswith(".dat"):
                path = os.path.join(base, name)
                with open(path, "rb") as f:
                    found.append(Respondent(folder + path[len(folder):], f.read()))
    # A file of the same name and bytes as another is that file brought twice: it counts once, the first by path.
    seen = set()
    by_code = {}
    for r in sorted(found, key=lambda r: r.shown.encode()):
        if (os.path.basename(r.shown), r.raw) in seen:
            continue
        seen.add((os.path.basename(r.shown), r.raw))
        by_code.setdefault(r.code, []).append(r)
    return by_code


def measures(code):
    return list(range(1, STATEMENTS + 1)) + ([45] if code == 28 else [])


def columns(measure):
    return ["Комментарий:", "ничего не отмечено"] if measure == 45 else SCALE + [NONE]


def counts(respondents, measure):
    out = [0] * len(columns(measure))
    for r in respondents:
        out[r.column(measure)] += 1
    return out


def groups(respondents, by):
    out = {}
    for r in respondents:
        out.setdefault(getattr(r, by), []).append(r)
    return out


def same_content(respondents):
    """Files of the same bytes under at least two names: every file of such a group."""
    alike = {}
    for r in respondents:
        alike.setdefault(r.raw, []).append(r)
    flagged = set()
    for group in alike.values():
        if len({os.path.basename(r.shown) for r in group}) > 1:
            flagged.update(r.shown for r in group)
    return flagged


# ---- the pages --------------------------------------------------------------------------------------------------

class Page(html.parser.HTMLParser):
    """Tables by class as lists of rows; a row is its attributes and its cells (text, title); and the SVG titles of
    each row of the statements chart."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tables, self.notes, self.chart = [], [], {}
        self.table = self.row = self.cell = None
        self.in_note = self.in_title = False
        self.text = ""
        self.section = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "section":
            self.section = a.get("id")
        elif tag == "table":
            self.table = {"class": a.get("class"), "attrs": a, "rows": [], "section": self.section}
            self.tables.append(self.table)
        elif tag == "tr" and self.table is not None:
            self.row = {"attrs": a, "cells": []}
            self.table["rows"].append(self.row)
        elif tag in ("td", "th") and self.row is not None:
            self.cell = [a.get("title"), ""]
            self.row["cells"].append(self.cell)
        elif tag == "p" and "note" in (a.get("class") or ""):
            self.in_note, self.text = True, ""
        elif tag == "title" and self.row is not None:
            self.in_title, self.text = True, ""

    def handle_endtag(self, tag):
        if tag == "table":
            self.table = None
        elif tag == "tr":
            self.row = None
        elif tag in ("td", "th"):
            self.cell = None
        elif tag == "p" and self.in_note:
            self.notes.append((self.section, self.text))
            self.in_note = False
        elif tag == "title" and self.in_title:
            self.in_title = False
            if self.table and self.table["class"] == "diverging":
                self.chart.setdefault((self.section, self.row["attrs"].get("data-q")), []).append(self.text)

    def handle_data(self, data):
        if self.in_title:
            self.text += data
            return
        if self.cell is not None:
            self.cell[1] += data
        if self.in_note:
            self.text += data


def parse(path):
    page = Page()
    with open(path, encoding="utf-8") as f:
        page.feed(f.read())
    return page


def check_report(path, now):
    page = parse(path)
    seen_small = set()
    for code, respondents in sorted(now.items()):
        section = "a%d" % code
        for by in ("territory", "age"):
            cut = groups(respondents, by)
            shown = {k: v for k, v in cut.items() if len(v) >= SMALLEST}
            hidden = {k for k, v in cut.items() if len(v) < SMALLEST}
            seen_small.update(len(v) for v in cut.values() if len(v) in (SMALLEST - 1, SMALLEST))
            for m in measures(code):
                tables = [t for t in page.tables if t["section"] == section and t["class"] == "by"
                          and t["attrs"].get("data-q") == "q%d" % m and t["attrs"].get("data-by") == by]
                what = "report %d q%d by %s" % (code, m, by)
                expect(what + ": tables", len(tables), 1 if shown else 0)
                if not tables:
                    continue
                header = [c[1] for c in tables[0]["rows"][0]["cells"]]
                expect(what + ": columns", header[2:], columns(m))
                rows = {int(r["attrs"]["data-group"]): r["cells"] for r in tables[0]["rows"][1:]}
                expect(what + ": groups", sorted(rows), sorted(shown))
                for key, members in shown.items():
                    cells = rows.get(key)
                    if not cells:
                        continue
                    n = len(members)
                    expect(what + " %d: respondents" % key, cells[1][1], str(n))
                    wanted = counts(members, m)
                    expect(what + " %d: counts" % key, [int(c[0]) for c in cells[2:]], wanted)
                    expect(what + " %d: shares" % key, [c[1] for c in cells[2:]], [percent(x, n) for x in wanted])
            notes = [text for s, text in page.notes if s == section and text.startswith("Не показаны группы")]
            expect("report %d by %s: notes of hidden groups" % (code, by), len(notes) > 0, bool(hidden))
        # The statements chart: every part of every bar, counts over all respondents.
        total = len(respondents)
        for q in range(1, STATEMENTS + 1):
            wanted = counts(respondents, q)
            titles = sorted(page.chart.get((section, "q%d" % q), []))
            expect("chart %d q%d" % (code, q), titles,
                   sorted("%s: %d (%s)" % (SCALE[v], wanted[v], percent(wanted[v], total)) for v in range(5)))
        # Quality flags.
        quality = [t for t in page.tables if t["section"] == section and t["class"] == "quality"]
        flags = {r["attrs"].get("data-flag"): r["cells"] for r in quality[0]["rows"][1:]} if quality else {}
        straight = sum(1 for r in respondents if r.straight())
        expect("report %d: same answer to all statements" % code, flags.get("same-answer", [[0, ""]] * 2)[1][1],
               str(straight))
        expect("report %d: same content" % code, flags.get("same-content", [[0, ""]] * 2)[1][1],
               str(len(same_content(respondents))))
    expect("a group of 4 and one of 5 in the fixture", sorted(seen_small), [SMALLEST - 1, SMALLEST])
    # The parents and the pupils side by side.
    parents, pupils = now.get(28, []), now.get(30, [])
    pair = [t for t in page.tables if t["class"] == "pair"]
    expect("pair table", len(pair), 1 if parents and pupils else 0)
    if pair:
        rows = {(r["attrs"].get("data-q"), r["attrs"].get("data-who")): r["cells"] for r in pair[0]["rows"][1:]}
        for q in range(1, STATEMENTS + 1):
            a, b = counts(parents, q), counts(pupils, q)
            mine = rows.get(("q%d" % q, "28"), [])[-6:]
            theirs = rows.get(("q%d" % q, "30"), [])[-6:]
            diff = rows.get(("q%d" % q, "difference"), [])[-6:]
            expect("pair q%d parents" % q, [(int(c[0]), c[1]) for c in mine],
                   [(x, percent(x, len(parents))) for x in a])
            expect("pair q%d pupils" % q, [(int(c[0]), c[1]) for c in theirs],
                   [(x, percent(x, len(pupils))) for x in b])
            expect("pair q%d difference" % q, [c[1] for c in diff],
                   [change(x, len(parents), y, len(pupils)) for x, y in zip(a, b)])


def check_compare(path, old, now):
    page = parse(path)
    for code in sorted(set(old) & set(now)):
        section = "a%d" % code
        before, after = old[code], now[code]
        for m in measures(code):
            tables = [t for t in page.tables if t["section"] == section and t["class"] == "change"
                      and t["attrs"].get("data-q") == "q%d" % m]
            expect("compare %d q%d: tables" % (code, m), len(tables), 1)
            if not tables:
                continue
            got = [[c[1] for c in r["cells"][:6]] for r in tables[0]["rows"][1:]]
            a, b = counts(before, m), counts(after, m)
            wanted = [[columns(m)[c], str(a[c]), percent(a[c], len(before)), str(b[c]), percent(b[c], len(after)),
                       change(a[c], len(before), b[c], len(after))] for c in range(len(a))]
            expect("compare %d q%d" % (code, m), got, wanted)
    for code in sorted(set(old) ^ set(now)):
        expect("compare: %d only in one collection has no section" % code,
               any(t["section"] == "a%d" % code for t in page.tables), False)


# ---- the workbook -----------------------------------------------------------------------------------------------

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
RELS = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"


def sheets(path):
    archive = zipfile.ZipFile(path)
    rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(archive.read("xl/_rels/workbook.xml.rels"))}
    out = {}
    for sheet in ET.fromstring(archive.read("xl/workbook.xml")).find(MAIN + "sheets"):
        root = ET.fromstring(archive.read("xl/" + rels[sheet.get(RELS + "id")]))
        rows = []
        for row in root.find(MAIN + "sheetData"):
            cells = {}
            for cell in row:
                col = 0
                for ch in re.match("[A-Z]+", cell.get("r")).group():
                    col = col * 26 + ord(ch) - 64
                if cell.get("t") == "inlineStr":
                    cells[col - 1] = "".join(t.text or "" for t in cell.iter(MAIN + "t"))
                else:
                    cells[col - 1] = int(float(cell.findtext(MAIN + "v")))
            rows.append([cells.get(i) for i in range(max(cells) + 1)] if cells else [])
        out[sheet.get("name")] = rows
    return out


def check_workbook(path, now):
    book = sheets(path)
    for code, respondents in sorted(now.items()):
        rows = book.get("Разрезы %d" % code)
        expect("workbook: sheet of %d" % code, rows is not None, True)
        if rows is None:
            continue
        header = rows[0]
        keys = []
        for title in header[4:]:
            if title.startswith("Территория "):
                keys.append(("territory", int(title.split()[1].rstrip("."))))
            else:
                age = [k for k, v in AGES.items() if title == "Возраст: %s (6 класс)" % v]
                keys.append(("age", age[0] if age else title))
        wanted_keys = [("territory", k) for k, v in sorted(groups(respondents, "territory").items())
                       if len(v) >= SMALLEST]
        wanted_keys += [("age", k) for k, v in sorted(groups(respondents, "age").items()) if len(v) >= SMALLEST]
        expect("workbook %d: groups" % code, keys, wanted_keys)
        members = [[r for r in respondents if getattr(r, by) == key] for by, key in keys]
        expect("workbook %d: respondents" % code, rows[1][3:], [len(respondents)] + [len(g) for g in members])
        by_row = {(r[0], r[2]): r for r in rows[2:] if r and r[0]}
        for m in measures(code):
            for c, label in enumerate(columns(m)):
                got = by_row.get(("q%d" % m, label))
                wanted = [sum(1 for r in respondents if r.column(m) == c)]
                wanted += [sum(1 for r in g if r.column(m) == c) for g in members]
                expect("workbook %d q%d %s" % (code, m, label), got[3:] if got else None, wanted)
        notes = [r[1] for r in rows if len(r) > 1 and isinstance(r[1], str) and r[1].startswith("Не показаны")]
        hidden = sum(1 for by in ("territory", "age") if any(len(v) < SMALLEST
                                                              for v in groups(respondents, by).values()))
        expect("workbook %d: notes of hidden groups" % code, len(notes), hidden)
    quality = book.get("Качество", [])
    got = sorted((r[0], r[1], r[2].split(":")[0]) for r in quality[1:] if r)
    wanted = []
    for code, respondents in now.items():
        wanted += [(code, r.shown, "один и тот же ответ на все утверждения") for r in respondents if r.straight()]
        wanted += [(code, shown, "то же содержимое, что у файлов") for shown in same_content(respondents)]
    expect("workbook: quality sheet", got, sorted(wanted))


def main():
    now_dir, old_dir, report, workbook, compare = sys.argv[1:6]
    now, old = read(now_dir), read(old_dir)
    check_report(report, now)
    check_workbook(workbook, now)
    check_compare(compare, old, now)
    for p in problems:
        print(p)
    print("%d checks, %d mismatches" % (checked, len(problems)))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
