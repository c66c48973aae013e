#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Runs a Windows program under Wine in a prefix of its own (WINEPREFIX, default: a folder in
# the build's temporary area), quietly. Used by CTest as the cross-build's emulator.
set -euo pipefail
: "${WINEPREFIX:=${TMPDIR:-/tmp}/tavrix-q7-wine}"
export WINEPREFIX WINEDEBUG=-all
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
