#!/usr/bin/env python3
"""The student edition as a screen reader reads it through AT-SPI, driven from the keyboard alone.

Usage: reader.py PROGRAM. Starts the program (on the display and the session bus it is given, with Qt's
accessibility bridge on), types at it with xdotool and reads its windows with pyatspi as Orca would: a control is
named by the label it is labelled by, or else by its own name. Checks that every combo box, check box and field is
named by the label beside it, that the introduction is the description of its form, that the focus on each
question screen is on the first answer, described by the question, and that a box ticked with the space bar follows
the single-choice rule. Exits 0 when everything holds, 1 when not, and 75 when the program could not reach the
display it was given, which says nothing of the program.
"""
import os
import subprocess
import sys
import time

import pyatspi

START = "Программа электронного анкетирования"
INTRO = "Введение"
ANSWERS = "Социальный опыт 6кл Обучающийся"
LIMIT = 20  # seconds for anything to appear
NO_DISPLAY = 75  # the exit status when the program could not reach its display

failures = []


def fail(message):
    print("FAIL:", message)
    failures.append(message)


def poll(get, what):
    end = time.time() + LIMIT
    while time.time() < end:
        try:
            found = get()
        except Exception:  # a window that goes away while it is read
            found = None
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit(f"FAIL: {what} within {LIMIT} s")


def walk(o):
    yield o
    for i in range(o.childCount):
        child = o.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def has(o, state):
    return o.getState().contains(state)


def window(app, title):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name == title and has(w, pyatspi.STATE_SHOWING):
            return w
    return None


def reader_name(o):
    """What Orca says for the control: the labels it is labelled by, or else its own name."""
    for relation in o.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return " ".join(relation.getTarget(i).name for i in range(relation.getNTargets()))
    return o.name


def box(o):
    e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.x + e.width, e.y + e.height


def label_beside(control, labels):
    """The nearest label of the same parent on the same line, to either side."""
    left, top, right, bottom = box(control)
    best, best_gap = None, None
    for label in labels:
        if label.parent != control.parent:
            continue
        l_left, l_top, l_right, l_bottom = box(label)
        if l_top >= bottom or l_bottom <= top:
            continue
        gap = l_left - right if l_left >= right else left - l_right
        if gap >= 0 and (best_gap is None or gap < best_gap):
            best, best_gap = label, gap
    return best


def controls(w, roles):
    shown = [o for o in walk(w) if o.getRole() in roles and has(o, pyatspi.STATE_SHOWING)]
    return sorted(shown, key=lambda o: (box(o)[1], box(o)[0]))


def check_names(w, roles):
    labels = [o for o in walk(w) if o.getRole() == pyatspi.ROLE_LABEL and has(o, pyatspi.STATE_SHOWING)]
    found = controls(w, roles)
    for o in found:
        name = reader_name(o)
        label = label_beside(o, labels)
        print(f"  {o.getRoleName()}: \"{name}\"" + (f" ({o.description})" if o.description else ""))
        if label is None:
            fail(f"{o.getRoleName()} \"{name}\" has no label beside it")
        elif not label.name or name != label.name:
            fail(f"{o.getRoleName()} read as \"{name}\" beside the label \"{label.name}\"")
    return found


def focused(w):
    for o in walk(w):
        if has(o, pyatspi.STATE_FOCUSED):
            return o
    return None


def keys(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        time.sleep(0.15)


def focus_window(title):
    """Gives the window the input focus, as a window manager would when it opens."""
    ids = poll(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                      capture_output=True, text=True).stdout.split(), f"no X window \"{title}\"")
    subprocess.run(["xdotool", "windowfocus", "--sync", ids[-1]], check=True)
    time.sleep(0.3)


def check_question_screen(w, number):
    print(f"question screen {number}:")
    boxes = check_names(w, (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_COMBO_BOX))
    if len(boxes) < 2:
        fail(f"screen {number}: fewer than two answer rows")
        return boxes
    first = boxes[0]
    labels = [o for o in walk(w) if o.getRole() == pyatspi.ROLE_LABEL and has(o, pyatspi.STATE_SHOWING)
              and o.parent != first.parent and box(o)[3] <= box(first)[1]]
    labels.sort(key=lambda o: box(o)[1])
    question = "\n".join(label.name for label in labels if label.name)
    print(f"  question: \"{question}\"")
    if not question:
        fail(f"screen {number}: no question above the answers")
    now = poll(lambda: focused(w), f"screen {number}: a focused control")
    if now != first:
        fail(f"screen {number}: the focus is on \"{reader_name(now)}\", not on the first answer")
    if first.description != question:
        fail(f"screen {number}: the first answer is described as \"{first.description}\"")
    for o in boxes[1:]:
        if o.description:
            fail(f"screen {number}: \"{reader_name(o)}\" has a description too")
    return boxes


def ticked(boxes):
    return [i + 1 for i, o in enumerate(boxes) if has(o, pyatspi.STATE_CHECKED)]


def main():
    program = sys.argv[1]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    # The program runs in a folder of its own beside the temporary folder, as on a survey computer: in the
    # temporary folder it would warn at start that its files are soon removed.
    work = os.environ.get("ANKETA_ATSPI_FOLDER", "/tmp")
    log_path = os.path.join(work, "program.log")
    log = open(log_path, "wb")
    process = subprocess.Popen([program], env=env, cwd=work, stderr=log)

    def on_bus():
        if process.poll() is not None:
            if b"could not connect to display" in open(log_path, "rb").read():
                print(f"the program could not reach the display {os.environ.get('DISPLAY')}")
                raise SystemExit(NO_DISPLAY)
            raise SystemExit(f"FAIL: the program ended with status {process.returncode} before it was read")
        return next((a for a in (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
                     if a is not None and a.name == os.path.basename(program)), None)

    try:
        desktop = pyatspi.Registry.getDesktop(0)
        app = poll(on_bus, "the program on the accessibility bus")

        start = poll(lambda: window(app, START), "the start form")
        focus_window(START)
        print("start form:")
        check_names(start, (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT))
        # The territory box has the focus; Tab passes the two locked boxes and the buttons to the age box.
        keys(*["Down"] * 7, "Tab", "Tab", "Tab", "Down", "Down", "shift+Tab", "shift+Tab", "Return")

        intro = poll(lambda: window(app, INTRO), "the introduction")
        memo = poll(lambda: next((o for o in walk(intro) if o.getRole() == pyatspi.ROLE_TEXT), None), "its text")
        text = memo.queryText().getText(0, -1)
        print(f"introduction: {len(text)} characters, described by {len(intro.description)}")
        if not text or intro.description != text:
            fail("the introduction is not the description of its form")
        keys("Return")

        answers = poll(lambda: window(app, ANSWERS), "the questionnaire")
        boxes = check_question_screen(answers, 1)
        # Row 1, then row 3 with the space bar: a single choice keeps only row 3.
        keys("space", "Tab", "Tab", "space")
        time.sleep(0.3)
        if ticked(boxes) != [3]:
            fail(f"after the space bar on rows 1 and 3 the ticked rows are {ticked(boxes)}, not [3]")
        keys("Return")
        time.sleep(0.5)
        check_question_screen(answers, 2)
    finally:
        process.kill()
        process.wait()
        log.close()
        if failures or sys.exc_info()[0] is not None:
            print("program output:")
            sys.stdout.write(open(log_path, "rb").read().decode("utf-8", "replace"))
    print("PASS" if not failures else f"{len(failures)} failures")
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
