#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The editor's command line as a shell meets it: --help and --version answer on standard output
# with code 0, and an unknown option or a missing file is refused with one line on standard
# error and code 2, all even without a window system and before any window or file exists (an
# editor that opened its window would run until the time limit instead; one that opened no
# window system would abort).
# Usage: editor-command-line.sh PATH-TO-tavrix-q7-editor
set -uo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy in a folder of its own: its program folder, where start-up would write System.ini.
cp "$1" "$work/tavrix-q7-editor"
editor=$work/tavrix-q7-editor
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen TAVRIX_Q7_MIDI=virtual
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run EXPECTED-CODE ARGS...: runs the editor, leaving its output in $work/out and $work/err.
run() {
    local expected=$1 code
    shift
    timeout 30 "$@" >"$work/out" 2>"$work/err"
    code=$?
    [ "$code" -eq "$expected" ] || fail "$* exited $code, not $expected"
}

run 0 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" --help
grep -q '^Usage: .*tavrix-q7-editor \[options\] \[--\] \[FILE.cus\]$' "$work/out" || fail "--help: no usage line"
[ ! -s "$work/err" ] || fail "--help wrote to standard error"

run 0 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" --version
[ "$(cat "$work/out")" = "tavrix-q7-editor 0.2" ] || fail "--version printed '$(cat "$work/out")'"

for arguments in "--bogus" "-v" "$work/missing.cus" "$work" "-x.cus" "-- $work/missing.cus"; do
    run 2 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" $arguments
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$arguments: standard error is not one line"
    grep -q '^tavrix-q7-editor: ' "$work/err" || fail "$arguments: message does not name the program"
    [ ! -s "$work/out" ] || fail "$arguments wrote to standard output"
done
# A name that is no UTF-8 (Latin-1 "é") names its file by its bytes: a folder of that name is
# "not a file", where a name read as text would find nothing there.
latin1=$work/$(printf 'caf\351.cus')
mkdir "$latin1"
LC_ALL=C.UTF-8 run 2 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" "$latin1"
grep -q 'not a file' "$work/err" || fail "a name that is no UTF-8: $(cat "$work/err")"
[ ! -e "$work/System.ini" ] || fail "a refused command line started the editor"

[ "$failures" -eq 0 ]
