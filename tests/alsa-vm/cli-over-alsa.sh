#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The command-line program against the simulator over a real ALSA sequencer, each a process of
# its own, as a user runs them; meant to run inside the test machine (run-in-vm.sh).
#
#   cli-over-alsa.sh SIMULATOR CLI
#
# The simulator's device (one client "Tavrix-Q7" with one port both ways, as a USB device) is
# listed and marked, and it answers the identity request: its reply, a SysEx message, comes back
# through the editor's ALSA input. Its table is pulled, pushed back and read back; then it is
# unplugged (the simulator stops), is no longer listed, and is found again once it is back.
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SIMULATOR CLI" >&2; exit 2; }
simulator=$1 cli=$2
source "$(dirname "$0")/../support/missing-component.sh"
[ -e /dev/snd/seq ] || missing_component "no ALSA sequencer here; run it through run-in-vm.sh"

work=$(mktemp -d)
# The simulator reads its commands from standard input: kept open by a process that waits.
mkfifo "$work/input"
sleep 600 >"$work/input" &
keeper_pid=$!
simulator_pid=
trap 'kill $simulator_pid $keeper_pid 2>/dev/null; rm -rf "$work"' EXIT

start_simulator() {
    "$simulator" --midi alsa <"$work/input" >"$work/simulator" 2>&1 &
    simulator_pid=$!
    for _ in $(seq 200); do
        grep -q 'ports "Tavrix-Q7" open' "$work/simulator" && return
        sleep 0.1
    done
    echo "the simulator did not open its ports:"
    cat "$work/simulator"
    exit 1
}
start_simulator

failed=0
expect() {
    local pattern=$1
    shift
    local output
    output=$(TAVRIX_Q7_USB=present timeout 30 "$cli" --midi alsa "$@" 2>&1)
    local status=$?
    echo "tavrix-q7-cli $* (status $status):"
    echo "$output"
    if [ $status -ne 0 ] || ! grep -qF -- "$pattern" <<<"$output"; then
        echo "expected status 0 and a line with \"$pattern\""
        failed=1
    fi
}
expect 'Tavrix-Q7  [device]' list
expect 'Tavrix-Q7: FW: V' identify
expect 'table.cus: written' pull "$work/table.cus"
expect 'verified:' push "$work/table.cus" --verify

kill $simulator_pid
wait $simulator_pid 2>/dev/null
listed=$(TAVRIX_Q7_USB=present timeout 30 "$cli" --midi alsa list 2>&1)
if grep -qF 'Tavrix-Q7  [device]' <<<"$listed"; then
    echo "the unplugged device is still listed:"
    echo "$listed"
    failed=1
fi
start_simulator
expect 'Tavrix-Q7: FW: V' identify
exit $failed
