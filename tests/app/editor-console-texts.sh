#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The Windows editor's --version, --help and a refused option under Wine: a window program,
# whose texts reach a file or pipe its output goes to, and the console it was typed in (here a
# terminal under cmd), where a window program's standard output shows nothing.
# Usage: editor-console-texts.sh WINE-RUNNER PATH-TO-tavrix-q7-editor.exe
set -uo pipefail
wine_run=$1
editor=$2
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

timeout 60 "$wine_run" "$editor" --version >"$work/out" 2>"$work/err"
[ "$(tr -d '\r' <"$work/out")" = "tavrix-q7-editor 0.2" ] ||
    fail "--version to a file: '$(cat "$work/out")'"

# in_console ARGS...: what the editor's ARGS show in a console, without its drawing codes (the
# console draws some blanks as cursor moves, which go too). The exit code is not its concern.
in_console() {
    local windows_path="Z:${editor//\//\\}"
    timeout 60 script -qefc "$(printf '%q ' "$wine_run" cmd /c "$windows_path" "$@")" /dev/null \
        </dev/null >"$work/console" 2>&1
    sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/console" | tr -d '\r'
}
in_console --version >"$work/shown"
grep -qx "tavrix-q7-editor 0.2" "$work/shown" || fail "--version in a console: $(cat "$work/shown")"
in_console --help >"$work/shown"
grep -q "^Usage: .*tavrix-q7-editor" "$work/shown" || fail "--help in a console: $(cat "$work/shown")"
in_console --bogus >"$work/shown"
grep -q "^tavrix-q7-editor:" "$work/shown" || fail "--bogus in a console: $(cat "$work/shown")"

[ "$failures" -eq 0 ]
