#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Builds the editor when needed, runs it on a private virtual X server and writes a picture of
# its window to docs/screenshot.png. The editor runs as a copy in a temporary folder, which
# becomes its program folder (System.ini, customer.cus), so nothing is left in the build tree.
# It runs on the built-in virtual device (TAVRIX_Q7_MIDI=virtual), so the picture shows the
# editor connected, with the device's firmware version.
# Usage: scripts/make-screenshot.sh [output.png]; BUILD_DIR selects the build directory (build).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build}
output=${1:-docs/screenshot.png}
caption="Tavrix-Q7 MIDI Editor V0.2"

[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target tavrix-q7-editor >/dev/null
source scripts/xvfb.sh

folder=$(mktemp -d)
editor_pid=""
cleanup() {
    stop_process "$editor_pid"
    xvfb_stop
    rm -rf "$folder"
}
trap cleanup EXIT

xvfb_start
export DISPLAY="$xvfb_display"

cp "$build/app/tavrix-q7-editor" "$folder/"
TAVRIX_Q7_MIDI=virtual TAVRIX_Q7_USB= "$folder/tavrix-q7-editor" >"$folder/editor.log" 2>&1 &
editor_pid=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "^$caption" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the editor window did not appear" >&2; cat "$folder/editor.log" >&2; exit 1; }
sleep 1  # let the first paint settle

eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$(dirname "$output")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$folder/shot.png"
mv "$folder/shot.png" "$output"
echo "wrote $output (${WIDTH}x${HEIGHT})"
