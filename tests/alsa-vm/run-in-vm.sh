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
# kernel cannot be had, with the reason on standard error (under CI=true 1, a failure). The
# kernel (package linux-image-amd64, downloaded and unpacked, never installed) and the initial
# RAM disk are kept in TAVRIX_VM_CACHE (default /var/cache/tavrix-q7-editor-tests, or the user's cache
# folder when that one cannot be written). TAVRIX_VM_ACCEL=tcg forces emulation.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
readonly timeout_seconds=900
source "$here/../support/missing-component.sh"

cannot() { missing_component "run-in-vm.sh: $*"; }

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [ARGUMENTS...]" >&2; exit 2; }

qemu=$(command -v qemu-system-x86_64) || cannot "qemu-system-x86_64 is not installed (qemu-system-x86)"
busybox=/bin/busybox
# ldd fails on a static program; the dynamic busybox package would not run in the RAM disk.
[ -x "$busybox" ] && ! ldd "$busybox" >/dev/null 2>&1 ||
    cannot "no static busybox at $busybox (busybox-static)"
for tool in apt-get apt-cache dpkg-deb depmod modprobe cpio flock; do
    command -v $tool >/dev/null || cannot "$tool is missing"
done

cache=${TAVRIX_VM_CACHE:-/var/cache/tavrix-q7-editor-tests}/vm
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavrix-q7-editor-tests/vm
    mkdir -p "$cache" || cannot "no cache folder can be written"
fi

# The modules that the machine loads; the RAM disk holds them with their dependencies, in the
# order modprobe gives (dependencies first, each once).
modules=(snd-seq-dummy virtio_pci 9pnet_virtio 9p)

# The kernel package that linux-image-amd64 currently depends on; apt's lists are read anew
# once when they do not know it (a fresh machine), as root only.
kernel_package() {
    local package
    package=$(apt-cache depends linux-image-amd64 2>/dev/null |
        sed -n 's/^ *Depends: \(linux-image-[0-9].*\)$/\1/p' | head -1)
    if [ -z "$package" ] && [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq >&2 || return 1
        package=$(apt-cache depends linux-image-amd64 2>/dev/null |
            sed -n 's/^ *Depends: \(linux-image-[0-9].*\)$/\1/p' | head -1)
    fi
    [ -n "$package" ] && echo "$package"
}

# Keeps of the kernel package only what the machine needs, in $cache/<version>: vmlinuz and
# modules/ with the modules and their loading order. Older versions are removed.
unpack_kernel() {
    local package=$1 version=${1#linux-image-} work tree path
    work=$(mktemp -d "$cache/download.XXXXXX")
    tree=$work/root
    (cd "$work" && apt-get download -q "$package" >&2) &&
        dpkg-deb -x "$work"/*.deb "$tree" &&
        depmod -b "$tree" "$version" &&
        mkdir -p "$work/kept/modules" &&
        cp "$tree/boot/vmlinuz-$version" "$work/kept/vmlinuz" || { rm -rf "$work"; return 1; }
    for module in "${modules[@]}"; do
        modprobe -S "$version" -d "$tree" --show-depends "$module" ||
            { echo "no module $module" >&2; echo "insmod /missing"; }
    done | awk '$1 == "insmod" && !seen[$2]++ { print $2 }' >"$work/paths"
    while read -r path; do
        cp "$path" "$work/kept/modules/" && basename "$path" >>"$work/kept/modules/order" ||
            { rm -rf "$work"; return 1; }
    done <"$work/paths"
    echo "${modules[*]}" >"$work/kept/done"
    find "$cache" -mindepth 1 -maxdepth 1 -type d -name '[0-9]*' -exec rm -rf {} +
    mv "$work/kept" "$cache/$version"
    rm -rf "$work"
}

# Prints the kernel's version, fetching it when the cache does not have it for these modules.
# Without apt's answer (offline), the newest version in the cache serves.
fetch_kernel() {
    local package version
    if package=$(kernel_package); then
        version=${package#linux-image-}
        if [ "$(cat "$cache/$version/done" 2>/dev/null)" != "${modules[*]}" ]; then
            unpack_kernel "$package" || return 1
        fi
    else
        version=$(find "$cache" -mindepth 2 -maxdepth 2 -name done -printf '%h\n' |
            xargs -r -n1 basename | sort -V | tail -1)
        [ -n "$version" ] || return 1
    fi
    echo "$version"
}

# Builds the initial RAM disk for version unless the cache has it for this init.sh and busybox.
make_initrd() {
    local version=$1 stamp initrd=$cache/$1.initrd work
    stamp=$(cat "$here/init.sh" "$busybox" "$cache/$version/done" | sha1sum | cut -c1-16)
    [ -f "$initrd" ] && [ "$(cat "$initrd.stamp" 2>/dev/null)" = "$stamp" ] && return 0
    work=$(mktemp -d "$cache/initrd.XXXXXX")
    mkdir -p "$work/bin" "$work/proc" "$work/sys" "$work/dev"
    cp "$busybox" "$work/bin/busybox"
    cp "$here/init.sh" "$work/init"
    cp -r "$cache/$version/modules" "$work/modules"
    (cd "$work" && find . | cpio -o -H newc --quiet) >"$initrd.new"
    rm -rf "$work"
    find "$cache" -maxdepth 1 -name '*.initrd*' ! -name "$version.initrd*" -delete
    mv "$initrd.new" "$initrd"
    echo "$stamp" >"$initrd.stamp"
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
trap 'exit 143' TERM INT
chmod 755 "$work"
{
    export -p | grep -v -e ' PWD=' -e ' OLDPWD=' -e ' SHLVL='
    # The machine's writable folders are its own /run and /dev/shm.
    echo 'export TMPDIR=/run/tmp'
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
        -kernel "$cache/$version/vmlinuz" -initrd "$cache/$version.initrd" \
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
