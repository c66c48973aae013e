#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The README's two commands as a new user meets them on a fresh Debian 12: run this before a
# submission, as CI's machine already has everything and cannot show a missing install step.
#   1. a clean Debian 12 root (debootstrap minbase plus git), with a clean clone of COMMIT
#      (default: this checkout's HEAD; uncommitted changes are not in it) in /root;
#   2. ./scripts/run-editor.sh in an empty environment (env -i), but for Qt's offscreen platform
#      and the built-in virtual device, as the root has no display: the editor must start and
#      write its default preset;
#   3. ./scripts/run-tests.sh in an empty environment (with --ci: CI=true): it must exit 0.
# The root runs in mount and process namespaces of its own: /proc, /sys and the host's /dev
# (KVM for the ALSA test machine) with a private /dev/shm (JACK) are mounted there only, and
# every process the commands leave behind ends with them. As root (debootstrap, chroot, mounts).
#
# The clean root is made once and kept as a tarball in TAVRIX_PACKAGE_CACHE (default
# /var/cache/tavrix-q7-editor-tests, shared with the package test). The logs stay in the run's
# folder (printed at the end); the root is removed unless --keep is given.
#   --qt-cache DIR  copies the Qt for MinGW that DIR holds (the host's ~/.cache/tavrix-q7) into
#                   the root, instead of letting the Windows build make it anew (~40 CPU-minutes)
#   --ci            runs the test command with CI=true
# Usage: scripts/fresh-root-check.sh [--qt-cache DIR] [--ci] [--keep] [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/environment.sh

qt_cache=""
ci=false
keep=false
commit=HEAD
while [ $# -gt 0 ]; do
    case $1 in
    --qt-cache) qt_cache=$2; shift ;;
    --ci) ci=true ;;
    --keep) keep=true ;;
    -h | --help) sed -n '2,22s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "fresh-root-check.sh: unknown option $1" >&2; exit 2 ;;
    *) commit=$1 ;;
    esac
    shift
done
fatal() {
    echo "fresh-root-check.sh: $*" >&2
    exit 2
}
[ "$(id -u)" -eq 0 ] || fatal "run it as root (debootstrap, chroot, mounts)"
command -v debootstrap >/dev/null || fatal "needs debootstrap (apt-get install debootstrap)"
commit=$(git rev-parse --verify "$commit^{commit}")

cache=${TAVRIX_PACKAGE_CACHE:-/var/cache/tavrix-q7-editor-tests}
suite=bookworm
mirror=http://deb.debian.org/debian
base=$cache/$suite-minbase-git.tar
work=$(mktemp -d /var/tmp/tavrix-fresh-XXXXXX)
root=$work/root
checkout=/root/tavrix-q7-editor
started=$(date +%s)
step() { echo "=== $* ($(($(date +%s) - started)) s)"; }
cleanup() {
    # The mounts lived in the run's own namespace: none of them is visible here any more.
    if ! $keep; then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
trap 'exit 1' TERM INT

mkdir -p "$cache"
(
    flock 9
    if [ ! -e "$base" ]; then
        step "making the clean $suite root (debootstrap minbase plus git, once)"
        debootstrap --variant=minbase --include=git "$suite" "$work/base" "$mirror" \
            >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log"; exit 1; }
        tar -C "$work/base" -cf "$base.new" . && mv "$base.new" "$base"
        rm -rf "$work/base"
    fi
) 9>"$cache/lock"

step "a clean $suite root in $root, commit $(git log -1 --format='%h %s' "$commit")"
mkdir "$root"
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q --no-checkout "$PWD" "$root$checkout"
git -C "$root$checkout" checkout -q --detach "$commit"
if [ -n "$qt_cache" ]; then
    mkdir -p "$root/root/.cache/tavrix-q7"
    for prefix in "$qt_cache"/qt-*-mingw; do
        [ -f "$prefix/.tavrix-q7-complete" ] && cp -a "$prefix" "$root/root/.cache/tavrix-q7/"
    done
fi

# Runs inside the namespaces: the mounts, then the two commands; prints their results.
inside() {
    set -u
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 fresh-shm "$root/dev/shm"

    local begun editor_pid result
    begun=$(date +%s)
    chroot "$root" env -i QT_QPA_PLATFORM=offscreen TAVRIX_Q7_MIDI=virtual \
        /bin/bash -c "cd $checkout && exec ./scripts/run-editor.sh" >"$work/run-editor.log" 2>&1 &
    editor_pid=$!
    local preset="$root$checkout/build/app/customer.cus"
    local user_preset="$root/root/.local/share/tavrix-q7-editor/customer.cus"
    while kill -0 "$editor_pid" 2>/dev/null && [ ! -s "$preset" ] && [ ! -s "$user_preset" ]; do
        sleep 1
    done
    sleep 2  # the editor keeps running once its window is up
    if kill -0 "$editor_pid" 2>/dev/null && { [ -s "$preset" ] || [ -s "$user_preset" ]; }; then
        echo "run-editor.sh: the editor started and wrote its default preset after" \
            "$(($(date +%s) - begun)) s"
        kill "$editor_pid"
        wait "$editor_pid" || true
    else
        wait "$editor_pid"
        echo "run-editor.sh: FAILED with status $? after $(($(date +%s) - begun)) s"
        tail -n 30 "$work/run-editor.log"
        return 1
    fi

    local ci_variable=()
    $ci && ci_variable=(CI=true)
    begun=$(date +%s)
    result=0
    chroot "$root" env -i "${ci_variable[@]}" \
        /bin/bash -c "cd $checkout && exec ./scripts/run-tests.sh" >"$work/run-tests.log" 2>&1 ||
        result=$?
    echo "run-tests.sh${ci_variable:+ (${ci_variable[*]})}: status $result after" \
        "$(($(date +%s) - begun)) s; its summary:"
    sed -n '/^=== summary$/,$p' "$work/run-tests.log"
    return $result
}

step "the README's commands in the root (logs: $work/run-editor.log, $work/run-tests.log)"
status=0
unshare --mount --pid --fork --propagation private \
    bash -c "$(declare -f inside); root=$root work=$work checkout=$checkout ci=$ci inside" ||
    status=$?
step "done: status $status; logs in $work"
exit $status
