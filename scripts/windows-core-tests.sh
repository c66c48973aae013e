#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Cross-builds the Qt-free core (control table, presets, MIDI layer, device link, simulator
# model) for 64-bit Windows with MinGW-w64 and runs its tests under Wine, in a Wine prefix of
# its own whose server is stopped at the end. Installs what it needs from Debian.
# Usage: scripts/windows-core-tests.sh [BUILD_DIR]  (default build-windows)
#   JOBS (default: the number of processors) limits parallel compiles and tests.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/environment.sh
build=${1:-build-windows}
jobs=${JOBS:-$(nproc)}  # JOBS limits parallel compiles and tests

scripts/install-deps.sh --windows || exit 1

rtmidi_source=$(scripts/debian-source.sh rtmidi) || exit 1

echo "=== ${build}: configure and build (Windows, MinGW-w64)"
mkdir -p "$build"
cmake --preset windows-core -B "$build" \
    -DTAVRIX_RTMIDI_SOURCE_DIR="$rtmidi_source" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" || exit 1

echo "=== ${build}: tests under Wine"
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# One server for the whole run: every test program then starts in a fraction of a second.
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null' EXIT
cmake/wine-run.sh cmd /c exit >/dev/null 2>&1  # creates the prefix once, before tests run in parallel
# Now and then Wine fails to start one of the many programs started at once (no output at
# all); a test that fails is run once more before it counts as failed, as in the Linux runs.
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300 --repeat until-pass:2)
