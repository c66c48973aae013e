#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Runs a Windows program under Wine in a prefix of its own (WINEPREFIX, default: a folder in
# the build's temporary area), quietly. Used by CTest as the cross-build's emulator.
set -euo pipefail
: "${WINEPREFIX:=${TMPDIR:-/tmp}/tavrix-q7-wine}"
export WINEPREFIX WINEDEBUG=-all
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
# Wine now and then fails to start a program (no output at all). Listing a program's tests
# changes nothing, and CTest gives up the whole run when a listing fails, so a listing is tried
# up to three times; every other program runs once.
case " $* " in
*" --gtest_list_tests "*)
    for attempt in 1 2 3; do
        if listing=$("$wine" "$@"); then
            printf '%s\n' "$listing"
            exit 0
        fi
        echo "wine-run.sh: listing the tests of $1 failed (attempt $attempt of 3)" >&2
    done
    exit 1
    ;;
esac
exec "$wine" "$@"
