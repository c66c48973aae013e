#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The editor as a screen reader meets it over a real accessibility bus: a private session bus
# with Debian's AT-SPI bus launcher, a virtual X server, the editor on its built-in virtual
# device, and screen-reader-session.py reading the tree with pyatspi and driving a session
# through it (select pad B5, type a value, SAVE, answer the box); then the preset file is
# checked.
# Usage: screen-reader-bus.sh PATH-TO-tavrix-q7-editor
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
work=$(mktemp -d)
editor_pid=""
cleanup() {
    stop_process "$editor_pid"
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT

# A copy in a folder of its own: its program folder, where it keeps System.ini and the preset.
cp "$1" "$work/tavrix-q7-editor"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work XDG_CACHE_HOME=$work/cache
export TAVRIX_Q7_MIDI=virtual QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
xvfb_start
export DISPLAY=$xvfb_display

# Everything that talks over the session bus runs inside it.
run_on_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    local launcher=$!
    "$work/tavrix-q7-editor" &
    editor_pid=$!
    local status=0
    timeout 60 /usr/bin/python3 -u "$here/screen-reader-session.py" || status=$?
    stop_process "$editor_pid"
    stop_process "$launcher"
    return "$status"
}
export -f run_on_bus stop_process
export work here
dbus-run-session -- bash -c run_on_bus

# The session saved pad B5's new value into the preset: record 13, its Value at byte 172.
value=$(od -An -tu4 -j $((12 * 216 + 172)) -N4 "$work/customer.cus" | tr -d ' ')
[ "$value" = 99 ] || { echo "FAIL: pad B5 holds $value in the preset, not 99"; exit 1; }
echo "screen reader session: passed"
