#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Runs a program inside a small virtual machine that has a real ALSA sequencer (the host has no
# sound devices): Debian's own kernel under qemu, with KVM when /dev/kvm can be used and
# emulated otherwise, the host's root file system shared read-only, the sequencer's dummy
# client "Midi Through" loaded. The program runs in the host's current folder, with the
# host's environment, and its output appears here.
#
#   run-in-vm.sh PROGRAM [ARGUMENTS...]
#
# Exits with the program's status; 77 (CTest's skip code) when qemu, a static busybox or the
# kernel cannot be had, with the reason on standard error. The kernel (package
# linux-image-amd64, downloaded and unpacked, never installed) and the initial RAM disk are
# kept in TAVRIX_VM_CACHE (default /var/cache/tavrix-q7-editor-tests, or the user's cache
# folder when that one cannot be written). TAVRIX_VM_ACCEL=tcg forces emulation.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly skip=77
readonly timeout_seconds=900

cannot() {
    echo "run-in-vm.sh: $*; the test is skipped" >&2
    exit $skip
}

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [ARGUMENTS...]" >&2; exit 2; }

qemu=$(command -v qemu-system-x86_64) || cannot "qemu-system-x86_64 is not installed (qemu-system-x86)"
busybox=/bin/busybox
file -L "$busybox" 2>/dev/null | grep -q 'statically linked' ||
    cannot "no static busybox at $busybox (busybox-static)"
for tool in apt-get apt-cache dpkg-deb depmod modprobe cpio; do
    command -v $tool >/dev/null || cannot "$tool is missing"
done

cache=${TAVRIX_VM_CACHE:-/var/cache/tavrix-q7-editor-tests}/vm
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavrix-q7-editor-tests/vm
    mkdir -p "$cache" || cannot "no cache folder can be written"
fi

# The modules that the machine loads, in the order modprobe gives (each one's dependencies
# first, once each).
modules=(snd-seq-dummy virtio_pci 9pnet_virtio 9p)

# Downloads and unpacks the current linux-image-amd64's kernel into $cache/<version>; prints
# the version. Under the cache's lock: several builds may test at once.
fetch_kernel() {
    local package version work
    package=$(apt-cache depends linux-image-amd64 2>/dev/null |
        sed -n 's/^ *Depends: \(linux-image-[0-9].*\)$/\1/p' | head -1)
    [ -n "$package" ] || return 1
    version=${package#linux-image-}
    if [ ! -f "$cache/$version/done" ]; then
        work=$(mktemp -d "$cache/download.XXXXXX")
        (cd "$work" && apt-get download -q "$package" >&2) &&
            dpkg-deb -x "$work"/*.deb "$work/root" &&
            depmod -b "$work/root" "$version" &&
            rm -rf "$cache/$version" && mv "$work/root" "$cache/$version" &&
            touch "$cache/$version/done" || { rm -rf "$work"; return 1; }
        rm -rf "$work"
    fi
    echo "$version"
}

# Builds the initial RAM disk for version unless the cache has it for this init.sh.
make_initrd() {
    local version=$1 tree=$cache/$1 stamp initrd=$cache/$1.initrd work
    stamp=$(cat "$here/init.sh" "$busybox" | sha1sum | cut -c1-16)
    if [ ! -f "$initrd" ] || [ "$(cat "$initrd.stamp" 2>/dev/null)" != "$stamp" ]; then
        work=$(mktemp -d "$cache/initrd.XXXXXX")
        mkdir -p "$work/bin" "$work/modules" "$work/proc" "$work/sys" "$work/dev"
        cp "$busybox" "$work/bin/busybox"
        cp "$here/init.sh" "$work/init"
        local module path
        for module in "${modules[@]}"; do
            modprobe -S "$version" -d "$tree" --show-depends "$module" | awk '{print $2}'
        done | awk '!seen[$0]++' | while read -r path; do
            cp "$path" "$work/modules/"
            basename "$path" >>"$work/modules/order"
        done
        (cd "$work" && find . | cpio -o -H newc --quiet) >"$initrd.new"
        rm -rf "$work"
        mv "$initrd.new" "$initrd"
        echo "$stamp" >"$initrd.stamp"
    fi
}

exec 9>"$cache/vm.lock"
flock 9
version=$(fetch_kernel) || cannot "the kernel package linux-image-amd64 cannot be had"
make_initrd "$version"
flock -u 9

# The command file: the program with its arguments, the folder and the environment; the
# machine sees it through the shared root.
work=$(mktemp -d "$cache/run.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
{
    export -p | grep -v -e ' PWD=' -e ' OLDPWD=' -e ' SHLVL='
    printf 'cd %q || exit 125\n' "$PWD"
    printf 'exec'
    printf ' %q' "$@"
    printf '\n'
} >"$work/command"
console=$work/console

# Boots the machine with the accelerator given (kvm or tcg); the console goes to $console.
# Status 3 when the machine did not start within boot_seconds.
boot() {
    local accel=(-accel "$1") boot_seconds=$2 qemu_pid waited=0
    [ "$1" = kvm ] && accel+=(-cpu host) || accel+=(-cpu max)
    : >"$console"
    timeout "$timeout_seconds" "$qemu" "${accel[@]}" -m 512M -smp 2 -nographic -no-reboot \
        -nodefaults -serial stdio -monitor none \
        -kernel "$cache/$version/boot/vmlinuz-$version" -initrd "$cache/$version.initrd" \
        -append "console=ttyS0 quiet loglevel=1 panic=-1 tavrix.command=$work/command" \
        -fsdev local,id=host,path=/,security_model=none,readonly=on,multidevs=remap \
        -device virtio-9p-pci,fsdev=host,mount_tag=host </dev/null >"$console" &
    qemu_pid=$!
    while ! grep -q TAVRIX-VM-BOOTED "$console"; do
        if ! kill -0 $qemu_pid 2>/dev/null; then break; fi
        if [ $waited -ge $((boot_seconds * 10)) ]; then
            kill $qemu_pid
            wait $qemu_pid || true
            return 3
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    wait $qemu_pid
}

# KVM is used where /dev/kvm can be opened and a machine once started with it; a host on which
# it stalls (seen under nested virtualisation) is remembered, and emulation runs instead.
kvm_stalls=$cache/kvm-stalls-$(uname -r)
status=0
if [ "${TAVRIX_VM_ACCEL:-}" != tcg ] && [ -r /dev/kvm ] && [ -w /dev/kvm ] &&
    [ ! -f "$kvm_stalls" ]; then
    boot kvm 20 || status=$?
    if [ $status -eq 3 ]; then
        echo "run-in-vm.sh: the machine did not start under KVM; emulating it" >&2
        touch "$kvm_stalls"
        status=0
        boot tcg 120 || status=$?
    fi
else
    boot tcg 120 || status=$?
fi
# What the program wrote, without the firmware's screen codes before it.
tr -d '\r' <"$console" | sed -n '/TAVRIX-VM-BOOTED/,$p' | grep -v -e TAVRIX-VM- -e "reboot: Power down" || true
[ $status -eq 0 ] || { echo "run-in-vm.sh: qemu ended with status $status" >&2; exit 1; }
result=$(tr -d '\r' <"$console" | sed -n 's/^TAVRIX-VM-EXIT \([0-9]*\)$/\1/p' | tail -1)
[ -n "$result" ] || { echo "run-in-vm.sh: the machine reported no exit status" >&2; exit 1; }
exit "$result"
