#!/usr/bin/env python3
"""Two editions walked by keyboard alone under Orca, with what Orca spoke checked on the way.

Usage: walk.py CATALOGUE-DUMP STUDENT-PROGRAM SATISFACTION-PROGRAM. Runs on the display and the session bus it is
given: starts Orca with a debug log, which holds every string Orca speaks ("SPEECH OUTPUT: '...'"), then each
program with Qt's accessibility bridge on, types at it with xdotool and reads the log. Requires that Orca speaks
every question's text and comment on its screen, the item a combo box shows when the focus comes to it, and every
message box's text. The questions are the catalogue's (CATALOGUE-DUMP's JSON). Exits 0 when everything holds, 1 when
not, 75 when a program could not reach the display, which says nothing of the program.
"""
import json
import os
import re
import subprocess
import sys
import time

START = "Программа электронного анкетирования"
INTRO = "Введение"
LIMIT = 15  # seconds for Orca to say something
NO_DISPLAY = 75
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?\{", re.S)

work = os.environ.get("ANKETA_ORCA_WORK", "/tmp")  # the logs
survey = os.environ.get("ANKETA_ORCA_FOLDER", work)  # the programs' folders
log_path = os.path.join(work, "orca.log")
failures = []


def fail(message):
    print("FAIL:", message)
    failures.append(message)


def flat(text):
    return " ".join(text.split())


class Orca:
    """What Orca spoke since the last mark."""

    def __init__(self):
        self.mark = 0

    def spoken(self):
        try:
            data = open(log_path, "rb").read().decode("utf-8", "replace")
        except OSError:
            return []
        return [flat(s) for s in SPOKEN.findall(data[self.mark:])]

    def set_mark(self):
        try:
            self.mark = len(open(log_path, "rb").read().decode("utf-8", "replace"))
        except OSError:
            self.mark = 0

    def expect(self, what, *texts):
        """Waits until everything in texts was spoken since the mark; the joined speech contains each one."""
        wanted = [flat(t) for t in texts if flat(t)]
        end = time.time() + LIMIT
        while True:
            said = " | ".join(self.spoken())
            missing = [t for t in wanted if t not in said]
            if not missing:
                return True
            if time.time() > end:
                fail(f"{what}: Orca did not say \"{missing[0]}\"; it said: {said[-600:]}")
                return False
            time.sleep(0.2)


orca = Orca()


def keys(*names, pause=0.2):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        time.sleep(pause)


def act(what, names, *texts):
    """Presses the keys and waits until Orca has said the texts."""
    orca.set_mark()
    keys(*names)
    return orca.expect(what, *texts)


def window_id(title, limit=20):
    end = time.time() + limit
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[-1]
        time.sleep(0.2)
    raise SystemExit(f"FAIL: no window \"{title}\" within {limit} s")


def focus_window(title):
    """Gives the window the input focus, as a window manager would when it opens."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id(title)], check=True)
    time.sleep(0.3)


def start(program):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    out = open(os.path.join(work, os.path.basename(program) + ".log"), "wb")
    folder = os.path.join(survey, os.path.basename(program))
    os.makedirs(folder, exist_ok=True)
    process = subprocess.Popen([program], env=env, cwd=folder, stderr=out, stdout=out)
    end = time.time() + 20
    while time.time() < end:
        if process.poll() is not None:
            if b"could not connect to display" in open(out.name, "rb").read():
                raise SystemExit(NO_DISPLAY)
            raise SystemExit(f"FAIL: {program} ended with status {process.returncode}")
        if subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{START}$"],
                          capture_output=True).stdout.strip():
            return process, folder
        time.sleep(0.2)
    raise SystemExit(f"FAIL: {program} showed no start form")


def close_message(key, title):
    """Closes a message box by a key; without a window manager the window below is given the focus back."""
    keys(key)
    time.sleep(0.3)
    focus_window(title)


def question_texts(record):
    """The question and its comment, as the screen shows them (a line break is a carriage return)."""
    return [record[1].replace("\r", "\n"), record[2].replace("\r", "\n")]


def start_form(territory_downs, age_downs):
    """The start form: a territory, back to it to hear it, the age where one is asked, and the start button."""
    orca.set_mark()
    focus_window(START)
    orca.expect("start form", "Территория")
    keys(*["Down"] * territory_downs)
    # The incomplete form is refused with its message, for the student edition (the age is missing).
    if age_downs:
        act("incomplete start form", ["Tab", "Return"], "Не все данные внесены!")
        close_message("Escape", START)
    else:
        keys("Tab")
    # Back to the territory box: its item is spoken when the focus comes to it.
    act("territory box again", ["shift+Tab"], "Территория", TERRITORY)
    if age_downs:
        keys("Tab", "Tab", "Tab")
        keys(*["Down"] * age_downs)
        act("age box again", ["shift+Tab", "Tab"], "Возраст", AGES[age_downs - 1])
        keys("shift+Tab", "shift+Tab")
    else:
        keys("Tab")
    orca.set_mark()
    keys("Return")
    focus_window(INTRO)
    orca.expect("introduction", INTRO)


# The 7th territory of the built-in list, which seven presses of Down pick.
TERRITORY = "Воскресенский р-н"
AGES = ["11 лет", "12 лет", "13 лет", "другой возраст"]


def answer_screen(record, position, last, title):
    """Answers one screen by keys, from the first answer, which has the focus; leaves it with Enter."""
    kind = record[0]
    options = [o for o in record[4:18] if o]
    items = record[3].split("|")
    if kind in ("3", "4"):
        plain = [o for o in options if "Текст" not in o]
        if position == 0 or kind == "3":
            # Next with a list left unchosen is refused, with its message.
            act(f"question {position + 1}: an unchosen list", ["Return"], "Выберите ответы из каждого списка!")
            close_message("space", title)
        chosen = []
        for row in range(len(plain)):
            item = row if kind == "4" else (row + position) % len(items)
            keys(*["Down"] * (item + 1))
            chosen.append(items[item])
            if row + 1 < len(plain):
                keys("Tab")
        # Back over every list: each one's item is spoken when the focus comes to it.
        for row in range(len(plain) - 1, 0, -1):
            act(f"question {position + 1}, row {row}: its list", ["shift+Tab"], plain[row - 1], chosen[row - 1])
        if kind == "4" and position == 0:
            # The same rank twice is refused.
            keys("Down")
            act(f"question {position + 1}: a repeated rank", ["Return"], "Среди рейтингов не должно быть повторов!")
            close_message("space", title)
            keys("Up")
    elif kind == "5":
        pass  # the second half of a pair whose first half is answered
    else:
        if position == 1:
            act(f"question {position + 1}: nothing chosen", ["Return"], "Выберите ответ!")
            close_message("space", title)
        keys("space")
    if last:
        act("the saving question", ["Return"], "Сохранить ответы и выйти?")
        keys("Return")
    else:
        keys("Return", pause=0)


def walk(program, questionnaire, territory_downs, age_downs):
    print(f"{os.path.basename(program)}: {questionnaire['title']}, {len(questionnaire['records'])} questions")
    process, folder = start(program)
    try:
        start_form(territory_downs, age_downs)
        records = questionnaire["records"]
        orca.set_mark()
        keys("Return")
        focus_window(questionnaire["title"])
        orca.expect("the first screen", *question_texts(records[0]))
        for position, record in enumerate(records):
            last = position == len(records) - 1
            if position == 2:
                # Exit, cancelled: the warning is spoken, and the focus is back on "Выход".
                act("the exit warning", ["shift+Tab", "Return"], "Ответы на анкету не будут сохранены.")
                orca.set_mark()
                close_message("Escape", questionnaire["title"])
                orca.expect("the exit warning cancelled", "Выход")
                keys("Tab")
            orca.set_mark()
            answer_screen(record, position, last, questionnaire["title"])
            if failures:
                return
            if not last:
                orca.expect(f"question {position + 2}", *question_texts(records[position + 1]))
        end = time.time() + 10
        while time.time() < end and process.poll() is None and not [f for f in os.listdir(folder)
                                                                     if f.endswith(".dat")]:
            time.sleep(0.2)
        saved = [f for f in os.listdir(folder) if f.endswith(".dat")]
        if len(saved) != 1:
            fail(f"{os.path.basename(program)} saved {saved}, not one file")
        else:
            print(f"  saved {saved[0]}")
    finally:
        process.kill()
        process.wait()


def main():
    dump, student, satisfaction = sys.argv[1:4]
    catalogue = {q["code"]: q for q in json.loads(subprocess.run([dump], capture_output=True, check=True).stdout)}
    orca_out = open(os.path.join(work, "orca.out"), "wb")
    # Orca writes its debug log through a buffer of its own, which it fills before anything reaches the file; it is
    # run with that file written line by line, so that what it says is in the log as it says it.
    line_by_line = (
        "import builtins, runpy, sys\n"
        "log, real = sys.argv[1], builtins.open\n"
        "def opened(file, mode='r', *args, **kwargs):\n"
        "    if file == log and 'w' in mode:\n"
        "        kwargs['buffering'] = 1\n"
        "    return real(file, mode, *args, **kwargs)\n"
        "builtins.open = opened\n"
        "sys.argv = ['orca', '--debug-file=' + log]\n"
        "runpy.run_path('/usr/bin/orca', run_name='__main__')\n")
    reader = subprocess.Popen(["/usr/bin/python3", "-c", line_by_line, log_path], stdout=orca_out, stderr=orca_out)
    try:
        end = time.time() + 30
        while time.time() < end and not orca.spoken():
            if reader.poll() is not None:
                raise SystemExit(f"FAIL: Orca ended with status {reader.returncode}")
            time.sleep(0.3)
        if not orca.spoken():
            raise SystemExit("FAIL: Orca said nothing within 30 s")
        walk(student, catalogue[30], 7, 2)
        if not failures:
            walk(satisfaction, catalogue[18], 7, 0)
    finally:
        reader.terminate()
        try:
            reader.wait(10)
        except subprocess.TimeoutExpired:
            reader.kill()
        if failures:
            print("spoken, last 80:")
            for said in orca.spoken()[-80:] if orca.mark == 0 else []:
                print("  ", said)
    print("PASS" if not failures else f"{len(failures)} failures")
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
