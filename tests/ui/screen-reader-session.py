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

# A loaded machine (a parallel build beside the tests) delays every key and every answer over
# the bus by seconds; each step waits for the state it leads to, up to this bound.
PATIENCE = 30


def wait_for(condition, patience=PATIENCE):
    deadline = time.monotonic() + patience
    while True:
        result = condition()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(0.05)


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def editor_window():
    for app in pyatspi.Registry.getDesktop(0):
        for frame in app or []:
            if frame and frame.name.startswith("Tavrix-Q7 MIDI Editor"):
                return frame
    return None


def window():
    # Starting the bus, the registry and the editor side by side takes longest of all.
    return wait_for(editor_window, 2 * PATIENCE) or sys.exit(
        "FAIL: no editor window on the accessibility bus")


# The window's widgets are all its own children: the tree is one level deep.
def find(frame, name, role=None):
    return next((a for a in frame if a.name == name and (role is None or a.getRole() == role)),
                None)


def focused(frame):
    found = next((a for a in frame if a.getState().contains(pyatspi.STATE_FOCUSED)), None)
    return found.name if found else None


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


# One key at a time, and the next only once the focus has left where it was: a key sent before
# the previous one took effect would move the focus past the control looked for. Tells whether
# the focus moved.
def press_and_follow_focus(frame, name):
    before = focused(frame)
    key(name)
    return wait_for(lambda: focused(frame) != before)


# At most one round of the window's tab chain; a key that leaves the focus where it was ends it.
def press_until_focused(frame, name, target):
    for _ in range(sum(1 for a in frame if a.getState().contains(pyatspi.STATE_FOCUSABLE))):
        if focused(frame) == target or not press_and_follow_focus(frame, name):
            break
    return focused(frame) == target


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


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


# The box is a window of its own; walking the editor's window too would read every item of
# every combo box's list, for many seconds.
def saved_box():
    return next((w for app in pyatspi.Registry.getDesktop(0) for w in app or []
                 if w and not w.name.startswith("Tavrix-Q7 MIDI Editor")
                 and pyatspi.findDescendant(
                     w, lambda a: "Save the data successfully." in (a.name or ""))), None)


def keyboard_session(frame):
    # The window can be on the bus before it is on the screen, and only a mapped window takes
    # the keyboard.
    window_id = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--name", "Tavrix-Q7 MIDI Editor"],
        capture_output=True, text=True, check=True, timeout=PATIENCE).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True, timeout=PATIENCE)
    check(wait_for(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE)),
          "the window is active once it has the keyboard")
    check(press_until_focused(frame, "Tab", "Slider"),
          f"Tab reaches the slider, not {focused(frame)}")
    for arrow in ("Down", "Down", "Right", "Right", "Right"):
        press_and_follow_focus(frame, arrow)
    check(focused(frame) == "Pad B5", f"the arrows lead to pad B5, not {focused(frame)}")
    key("Return")
    check(wait_for(lambda: find(frame, "B|PAD5") is not None),
          "pad B5 is shown in the parameter area")
    check(press_until_focused(frame, "Tab", "VALUE"), f"Tab reaches VALUE, not {focused(frame)}")
    subprocess.run(["xdotool", "type", "--delay", "50", "99"], check=True)
    value = find(frame, "VALUE", pyatspi.ROLE_TEXT)
    check(value is not None and wait_for(lambda: text_of(value) == "99"),
          "VALUE shows the 99 typed")
    check(press_until_focused(frame, "shift+Tab", "SAVE"),
          f"Shift+Tab reaches SAVE, not {focused(frame)}")
    key("space")
    check(wait_for(saved_box) is not None, "the box that SAVE succeeded")
    key("Return")


def main():
    frame = window()
    read_the_tree(frame)
    keyboard_session(frame)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
