#!/bin/busybox sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The first process of the test machine: loads the sound sequencer (with its dummy "Midi
# Through" client) and the 9p file system, mounts the host's root read-only with fresh proc,
# sys, dev, dev/shm and run over it (the host's /tmp stays in sight: a checkout may lie there),
# runs the command file that the kernel's command line names as tavrix.command= inside it,
# reports the command's exit status on the console and powers off.
/bin/busybox --install -s /bin
export PATH=/bin
# The host waits for this line to know that the machine started (KVM can stall in some hosts).
echo TAVRIX-VM-BOOTED
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev

# On a line of its own: the command's last output need not end in a newline (a benchmark's
# closing colour code does not).
report() {
    printf '\nTAVRIX-VM-EXIT %s\n' "$1"
    sync
    poweroff -f
}

while read -r module; do
    insmod "/modules/$module" || report 125
done </modules/order

command=
for word in $(cat /proc/cmdline); do
    case "$word" in tavrix.command=*) command=${word#tavrix.command=} ;; esac
done
[ -n "$command" ] || report 125

mkdir -p /root
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=262144,cache=loose host /root || report 125
mount -t proc proc /root/proc
mount -t sysfs sys /root/sys
mount -t devtmpfs dev /root/dev
mkdir -p /root/dev/shm
mount -t tmpfs shm /root/dev/shm
mount -t tmpfs run /root/run
mkdir -p /root/run/tmp
chroot /root /bin/bash "$command"
report $?
