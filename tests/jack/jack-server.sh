#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Starts or stops the JACK server (dummy driver) that the JACK tests of one build directory
# share. Usage: jack-server.sh start|stop <server name> <pid file>
# start: without jackd installed nothing starts and the tests skip (under CI=true the start
# fails instead); otherwise the server must answer jack_lsp within 10 s. stop: ends the server
# by its pid, also after failed tests: with SIGTERM, and SIGKILL only after 10 s, as a killed
# server's slot in JACK's registry of servers (eight a machine) is taken back only by a server
# of the same name.
set -uo pipefail
source "$(dirname "$0")/../support/missing-component.sh"
action=$1 name=$2 pidfile=$3

stop_server() {
    [ -f "$pidfile" ] || return 0
    local pid
    pid=$(cat "$pidfile")
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
    fi
    rm -f "$pidfile"
}

case $action in
start)
    stop_server
    if ! command -v jackd >/dev/null; then
        if component_required; then
            echo "jackd is not installed; CI=true: the JACK tests need it"
            exit 1
        fi
        echo "jackd is not installed: the JACK tests will skip"
        exit 0
    fi
    log="${pidfile%.pid}.log"
    # Synchronous mode with a generous client time-out: the server waits for every client in
    # each cycle, so clients slowed down by the sanitizers lose no events to skipped cycles.
    jackd -S -t 5000 -n "$name" -d dummy -r 48000 -p 256 </dev/null >"$log" 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 100); do
        if jack_lsp -s "$name" >/dev/null 2>&1; then
            echo "JACK server '$name' runs (pid $(cat "$pidfile"))"
            exit 0
        fi
        sleep 0.1
    done
    echo "JACK server '$name' did not answer; its log:"
    cat "$log"
    stop_server
    exit 1
    ;;
stop)
    stop_server
    ;;
*)
    echo "usage: $0 start|stop <server name> <pid file>" >&2
    exit 2
    ;;
esac
