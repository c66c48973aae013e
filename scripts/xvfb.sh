# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# A private virtual X server for the scripts that need one; source it from bash.
#   xvfb_start    starts Xvfb on a free display number, waits until it listens and sets
#                 xvfb_display (":N") and xvfb_pid; fails when it does not start.
#   xvfb_stop     stops it again; safe to call when it never started, returns 0.
#   stop_process  PID: ends a child of this shell and reaps it; returns 0 however the child
#                 ended, so that an EXIT trap under `set -e` keeps the script's own status.

xvfb_display=""
xvfb_pid=""

stop_process() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

xvfb_start() {
    # The server picks a free display number itself and names it when it listens (-displayfd):
    # two scripts that looked for a free number at the same time would both take the same one,
    # and the one whose server then failed would talk to the other's.
    local named
    named=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$named" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        if grep -q '^[0-9][0-9]*$' "$named"; then
            xvfb_display=":$(cat "$named")"
            rm -f "$named"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$named"
    echo "Xvfb did not start" >&2
    return 1
}

xvfb_stop() {
    stop_process "$xvfb_pid"
    xvfb_pid=""
}
