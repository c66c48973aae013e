#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The Windows command-line tool under Wine, as a user in "C:\users\Jörg" meets it: every file
# command on preset files in a folder whose name holds a character of the ANSI code page ("ö")
# and one of none ("Ω"); the texts as UTF-8 to a pipe, and to a console (a terminal, where
# Wine's console shows what the program wrote in its console code page) as the same characters.
# Usage: non-ascii-paths.sh WINE-RUNNER PATH-TO-tavrix-q7-cli.exe
set -uo pipefail
wine_run=$1
cli=$2
# Wine names the host's files in the host's encoding: UTF-8, for the names below.
export LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/Jörg Ω"
mkdir -p "$folder"
windows="Z:$folder"  # the folder as a Windows program names it
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run EXPECTED-CODE ARGS...: the tool on the virtual device, its output in $work/out and
# $work/err.
run() {
    local expected=$1 code
    shift
    timeout 60 "$wine_run" "$cli" --midi virtual "$@" >"$work/out" 2>"$work/err"
    code=$?
    [ "$code" -eq "$expected" ] || fail "$* exited $code, not $expected: $(cat "$work/err")"
}

run 0 pull "$windows/Übung.cus"
[ -f "$folder/Übung.cus" ] || fail "pull did not write $folder/Übung.cus"
run 0 pull "$windows/second Ω.cus" --base "$windows/Übung.cus"
[ -f "$folder/second Ω.cus" ] || fail "pull --base did not write $folder/second Ω.cus"
run 0 push "$windows/Übung.cus" --verify
run 0 show "$windows/Übung.cus"
grep -q '^17 *Slider ' "$work/out" || fail "show printed no table: $(head -n 3 "$work/out")"
run 0 show "$windows/Übung.cus" --json
run 0 check "$windows/Übung.cus"
run 0 diff "$windows/Übung.cus" "$windows/second Ω.cus"
run 0 diff "$windows/Übung.cus" device

# A file that is not there is named as the user wrote it.
run 1 show "$windows/fehlt ö.cus"
grep -qF "$windows/fehlt ö.cus: File not found" "$work/err" ||
    fail "the missing file's message: $(cat "$work/err")"

# A name holding "Ö" (Windows-1252 0xD6 in the file): UTF-8 to a pipe and on the console. The
# console's file has a plain name, so that this shows on its own.
run 0 pull "Z:$work/plain.cus"
LC_ALL=C sed 's/A|PAD1/A|P\xD6D1/' "$work/plain.cus" >"$folder/Öffnen.cus"
cp "$folder/Öffnen.cus" "$work/plain.cus"
run 0 show "$windows/Öffnen.cus"
grep -q '^1 *A|PÖD1 ' "$work/out" || fail "piped: no 'A|PÖD1' in: $(sed -n 2p "$work/out")"
script -qefc "$(printf '%q ' "$wine_run" "$cli" show "Z:$work/plain.cus")" /dev/null \
    >"$work/console" 2>&1 </dev/null
# Wine's console draws with cursor moves and colours; the characters are what counts.
sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/console" >"$work/console-text"
grep -q 'A|PÖD1' "$work/console-text" ||
    fail "console: no 'A|PÖD1' in: $(grep -a '^1' "$work/console-text")"

[ "$failures" -eq 0 ]
