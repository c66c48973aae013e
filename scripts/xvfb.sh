# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# A private virtual X server for the scripts that need one; source it from bash.
#   xvfb_start    starts Xvfb on a free display number, waits until it accepts clients and
#                 sets xvfb_display (":N") and xvfb_pid; fails when it does not start.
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

# The server picks the display number itself (-displayfd) and writes it once it accepts
# clients: tests started side by side by a parallel ctest would otherwise race for the same
# free number, and one of them would talk to the other's server.
xvfb_start() {
    local announced
    announced=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$announced" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 300); do
        if [ -s "$announced" ]; then
            # shellcheck disable=SC2034 # read by the scripts that source this one
            xvfb_display=":$(tr -d '[:space:]' <"$announced")"
            rm -f "$announced"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$announced"
    echo "Xvfb did not start" >&2
    return 1
}

xvfb_stop() {
    stop_process "$xvfb_pid"
    xvfb_pid=""
}
