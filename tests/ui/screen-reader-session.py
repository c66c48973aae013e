#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
"""The editor's window as a screen reader reads it over AT-SPI, and a keyboard-only session:
Tab to the slider, the arrow keys to pad B5, Return, Tab to VALUE, type 99, Shift+Tab to SAVE,
Space, Return on the box. Run by screen-reader-bus.sh inside a session bus with the editor
started; exits 1 with the reasons when a check fails."""

import subprocess
import sys
import time

import pyatspi

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def window():
    for _ in range(150):
        for app in pyatspi.Registry.getDesktop(0):
            for frame in app or []:
                if frame and frame.name.startswith("Tavrix-Q7 MIDI Editor"):
                    return frame
        time.sleep(0.2)
    sys.exit("FAIL: no editor window on the accessibility bus")


# The window's widgets are all its own children: the tree is one level deep.
def find(frame, name, role=None):
    return next((a for a in frame if a.name == name and (role is None or a.getRole() == role)),
                None)


def focused(frame):
    found = next((a for a in frame if a.getState().contains(pyatspi.STATE_FOCUSED)), None)
    return found.name if found else None


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)
    time.sleep(0.2)


def press_until_focused(root, keys, name, limit=60):
    for _ in range(limit):
        if focused(root) == name:
            return True
        key(*keys)
    return focused(root) == name


def read_the_tree(frame):
    for command in ("NEW", "OPEN", "SAVE", "EXPORT", "RESET", "SYNC TO PC", "SYNC TO FW"):
        button = find(frame, command, pyatspi.ROLE_PUSH_BUTTON)
        check(button is not None, f"push button {command}")
        if button is not None:
            check(button.queryAction().getName(0) == "Press", f"{command} can be pressed")
    for name, description in (("Pad A3", "note 32 on channel 1"),
                              ("Pad B8", "note 45 on channel 1"),
                              ("Slider", "controller 7 on channel 1"),
                              ("Knob 2", "controller 13 on channel 1")):
        control = find(frame, name, pyatspi.ROLE_PUSH_BUTTON)
        check(control is not None, f"control {name}")
        if control is not None:
            check(control.description == description,
                  f"{name} described as '{control.description}', not '{description}'")
    value = find(frame, "VALUE", pyatspi.ROLE_TEXT)
    check(value is not None, "text box VALUE")
    for caption in ("ARP MODE", "KEY CHANNEL", "TYPE", "CHANNEL"):
        boxes = [a for a in frame if a.getRole() == pyatspi.ROLE_COMBO_BOX]
        labelled = [b for b in boxes
                    for r in b.getRelationSet()
                    if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                    and r.getTarget(0).name == caption]
        check(len(labelled) == 1, f"one combo box labelled by {caption}")
    for hidden in ("ENABLE", "BUTTON", "Save"):
        check(find(frame, hidden) is None, f"hidden widget '{hidden}' in the tree")


def keyboard_session(frame):
    window_id = subprocess.run(["xdotool", "search", "--name", "Tavrix-Q7 MIDI Editor"],
                               capture_output=True, text=True, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
    time.sleep(0.3)
    check(press_until_focused(frame, ["Tab"], "Slider"), "Tab reaches the slider")
    key("Down", "Down", "Right", "Right", "Right")
    check(focused(frame) == "Pad B5", f"the arrows lead to pad B5, not {focused(frame)}")
    key("Return")
    check(find(frame, "B|PAD5") is not None, "pad B5 is shown in the parameter area")
    check(press_until_focused(frame, ["Tab"], "VALUE"), "Tab reaches VALUE")
    subprocess.run(["xdotool", "type", "--delay", "50", "99"], check=True)
    check(press_until_focused(frame, ["shift+Tab"], "SAVE"), "Shift+Tab reaches SAVE")
    key("space")
    box = None
    for _ in range(50):
        box = next((w for app in pyatspi.Registry.getDesktop(0) for w in app or []
                    if w and pyatspi.findDescendant(
                        w, lambda a: "Save the data successfully." in (a.name or ""))), None)
        if box is not None:
            break
        time.sleep(0.2)
    check(box is not None, "the box that SAVE succeeded")
    key("Return")


def main():
    frame = window()
    read_the_tree(frame)
    keyboard_session(frame)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
