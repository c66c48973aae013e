# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# A private virtual X server for the scripts that need one; source it from bash.
#   xvfb_start    starts Xvfb on the first free display number from :90 on, waits until it
#                 answers and sets xvfb_display (":N") and xvfb_pid; fails when none is free.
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
    local n
    for n in $(seq 90 199); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            xvfb_display=":$n"
            break
        fi
    done
    [ -n "$xvfb_display" ] || { echo "no free X display number" >&2; return 1; }
    Xvfb "$xvfb_display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        DISPLAY="$xvfb_display" xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb $xvfb_display did not answer" >&2
    return 1
}

xvfb_stop() {
    stop_process "$xvfb_pid"
    xvfb_pid=""
}
