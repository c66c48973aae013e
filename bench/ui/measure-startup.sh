#!/usr/bin/env bash
# Measures the editor's start-up against the bare window, the way a user starts it (on an X
# server: a private Xvfb, QT_QPA_PLATFORM=xcb) and offscreen, with a JACK server (dummy driver)
# running for the JACK run. Prints the machine's load before each run, as it moves the figures.
# Usage: bench/ui/measure-startup.sh [build-dir] [benchmark options]; build-dir defaults to
# build-perf.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-perf}
shift || true
cmake --build "$build" --target bench_ui_startup >/dev/null
driver="$build/bench/ui/bench_ui_startup"

# A session's runtime folder, as a desktop session has one (Qt warns on every start without).
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime"
xvfb_pid=""
jack_pid=""
cleanup() {
    [ -n "$jack_pid" ] && kill "$jack_pid" 2>/dev/null && wait "$jack_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

display=""
for n in $(seq 90 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=$n
        break
    fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A server of our own, under a name of our own, so no other JACK client on the machine is
# disturbed and none disturbs the figures.
export JACK_DEFAULT_SERVER="tavrix-startup-bench-$$"
jackd --no-realtime -d dummy -r 48000 -p 256 >/dev/null 2>&1 &
jack_pid=$!
for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

echo "== X server (xcb, Xvfb :$display); load: $(cut -d' ' -f1-3 /proc/loadavg)"
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$driver" "$@"
echo "== offscreen; load: $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen "$driver" "$@"
