#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Measures the editor's start-up against the bare window, the way a user starts it (on an X
# server: a private Xvfb, QT_QPA_PLATFORM=xcb) and offscreen, with a JACK server (dummy driver)
# of the driver's own for the JACK run. Prints the machine's load before each run, as it moves
# the figures.
# Usage: bench/ui/measure-startup.sh [build-dir] [benchmark options]; build-dir defaults to
# build-perf.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-perf}
shift || true
cmake --build "$build" --target bench_ui_startup >/dev/null
driver="$build/bench/ui/bench_ui_startup"
source scripts/xvfb.sh

# A session's runtime folder, as a desktop session has one (Qt warns on every start without).
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime"
cleanup() {
    xvfb_stop
    rm -rf "$runtime"
}
trap cleanup EXIT

xvfb_start

# A JACK server of the driver's own (bench_ui_startup starts it when none of this name
# answers), under a name of its own, so no other JACK client on the machine is disturbed and
# none disturbs the figures.
export JACK_DEFAULT_SERVER="tvx-startup-bench"

echo "== X server (xcb, Xvfb $xvfb_display); load: $(cut -d' ' -f1-3 /proc/loadavg)"
DISPLAY="$xvfb_display" QT_QPA_PLATFORM=xcb "$driver" "$@"
echo "== offscreen; load: $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen "$driver" "$@"
