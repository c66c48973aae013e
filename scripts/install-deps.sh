#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Installs the Debian/Ubuntu packages that building and running the editor need, when any is
# missing; with --test also those of the test suite, the benchmarks and the package checks.
# Runs apt-get as root, through sudo otherwise.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libasound2-dev libjack-jackd2-dev libudev-dev libcli11-dev
    fonts-liberation
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev jackd2
    # the gates on the sources
    clang-format clang-tidy
    xvfb xauth imagemagick xdotool x11-utils
    # the window through a real accessibility bus, as a screen reader reads it
    at-spi2-core python3-pyatspi dbus-daemon
    # the package and the desktop files, checked as a distribution checks them
    dpkg-dev debootstrap help2man man-db groff-base appstream desktop-file-utils
    shared-mime-info fonts-croscore
    # the font tests: a face for characters outside the window's face
    fonts-dejavu-core
    # a real synthesizer on JACK, with a small General MIDI soundfont
    fluidsynth timgm6mb-soundfont
    # a virtual machine with a real ALSA sequencer (tests/alsa-vm): the kernel is downloaded
    # by the test itself
    qemu-system-x86 busybox-static cpio kmod
    # the fuzzing harnesses: libFuzzer and the sanitizers' run-time
    clang libclang-rt-14-dev
)

case "${1:-}" in
--test) packages+=("${test_packages[@]}") ;;
"") ;;
*)
    echo "usage: $0 [--test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable real-time priority; the answer does not matter here.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo_cmd[@]}" debconf-set-selections
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
