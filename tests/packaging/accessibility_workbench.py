#!/usr/bin/python3
"""Reads the workbench pages the way a screen reader does, over AT-SPI.

Usage: accessibility_workbench.py PROGRAM

Needs a display and a session bus (accessibility.sh provides both). Opens
each workbench page by its mnemonic, checks that every field on it is named,
pastes a four-row datasheet and types a load, and reads each plot's text
description: the fitted n and R², the load and its runtime. Exit status 0
when everything was read as expected.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pyatspi  # noqa: E402
from accessibility_check import (application_of, check, focus_window, outcome, start,  # noqa: E402
                                 status_after_alt_c, stop, walk, wait_for, xdotool)

PAGES = {
    "alt+t": ["I1, current of the first test in amperes", "t1, hours the first test lasted",
              "I2, current of the second test in amperes", "t2, hours the second test lasted",
              "Peukert's exponent from the tests"],
    "alt+d": ["Peukert's exponent fitted to the ratings", "R squared of the fit"],
    "alt+l": ["n, Peukert's exponent", "H, hours of the rating", "C, capacity at the rating in ampere-hours",
              "Load, in amperes or watts", "Nominal voltage in volts, for a load in watts", "Runtime at the load",
              "Monitor setting: Peukert's exponent", "Monitor setting: battery capacity, C20"],
}
TABLE = "Ratings: hours and capacity in Ah, with each rating's residual"
DATASHEET_PLOT = "Plot of the ratings and the fitted law"
LOAD_PLOT = "Plot of the runtime against the load"


def named(app, name):
    return [node for node in walk(app) if node.name == name]


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def nameless(app):
    """Showing labels and focusable controls a screen reader would meet
    without a name (a table's cells are named by their row and column)."""
    found = []
    for node in walk(app):
        try:
            role = node.getRoleName()
            focusable = node.getState().contains(pyatspi.STATE_FOCUSABLE)
        except Exception:
            continue
        if role in ("table cell", "column header", "row header", "application", "frame"):
            continue
        # The notebook itself: its tabs carry the pages' names.
        if role == "filler" and any(child is not None and child.getRoleName() == "page tab list"
                                    for child in (node.getChildAtIndex(i) for i in range(node.childCount))):
            continue
        if showing(node) and not node.name and (role == "label" or focusable):
            parent = node.parent
            found.append("%s in %s %r" % (role, parent.getRoleName() if parent else None,
                                          parent.name if parent else None))
    return found


def showing_cells(app):
    return [node for node in walk(app) if node.getRoleName() == "table cell" and showing(node)]


def description_of(app, name):
    nodes = named(app, name)
    return nodes[0].description if nodes else None


def main():
    program = sys.argv[1]
    app_process = start(program)
    try:
        app = wait_for(lambda: application_of(app_process.pid))
        check(app is not None, "the program is on the accessibility bus")
        if app is None:
            return 1
        focus_window()

        for key, names in PAGES.items():
            xdotool("key", key)
            for name in names:
                check(wait_for(lambda: named(app, name)), "%s: a field is named %r" % (key, name))
            time.sleep(0.5)
            missing = nameless(app)
            check(not missing, "%s: every label and control shown has a name (nameless: %s)" % (key, missing))

        # The load page holds no table: no cell of another page's table shows.
        xdotool("key", "alt+l")
        time.sleep(0.5)
        check(not showing_cells(app), "a hidden page's table cells are not showing")

        xdotool("key", "alt+d")
        check(wait_for(lambda: named(app, TABLE)), "the datasheet table is named %r" % TABLE)
        subprocess.run("printf 'Hours\\tAh\\n1\\t60\\n5\\t85\\n10\\t92\\n20\\t100\\n' | "
                       "xclip -selection clipboard -i >/dev/null 2>&1", shell=True, check=True)
        time.sleep(0.5)
        xdotool("key", "--delay", "60", "ctrl+v")
        text = wait_for(lambda: "R² = 0.9989" in (description_of(app, DATASHEET_PLOT) or "")
                        and description_of(app, DATASHEET_PLOT)) or description_of(app, DATASHEET_PLOT)
        print("datasheet plot: %r" % text)
        check(text is not None and "n = 1.21" in text and "R² = 0.9989" in text,
              "the datasheet plot is described with the fitted n and R²")

        xdotool("key", "alt+l")
        time.sleep(0.5)
        xdotool("key", "alt+r")
        xdotool("type", "--delay", "20", "20")
        xdotool("key", "Tab")
        xdotool("type", "--delay", "20", "100")
        xdotool("key", "alt+a")
        xdotool("type", "--delay", "20", "8")
        text = wait_for(lambda: "the runtime is" in (description_of(app, LOAD_PLOT) or "")
                        and description_of(app, LOAD_PLOT)) or description_of(app, LOAD_PLOT)
        print("load plot: %r" % text)
        check(text is not None and "at 8 A the runtime is" in text, "the load plot is described with the load and runtime")

        # The pages hold typed work: closing asks first, and Esc in the
        # question keeps it.
        code = status_after_alt_c(app_process, 3)
        check(code is None, "Alt+C with typed work asks before closing (exit status %s)" % code)
        xdotool("key", "Escape")
        time.sleep(1)
        check(app_process.poll() is None, "Esc in the question keeps the work and the window")
    finally:
        stop(app_process)
    return outcome()


if __name__ == "__main__":
    sys.exit(main())
