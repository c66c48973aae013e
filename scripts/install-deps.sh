#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Installs the Debian/Ubuntu packages that building, installing and packaging the editor need
# (the README's commands), when any is missing; with --test also those of the test suite, the
# benchmarks and the package checks; with --windows those of the Windows builds under Wine.
# Runs apt-get as root, through sudo otherwise; without either it says in one line what to run.
set -euo pipefail
source "$(dirname "$0")/environment.sh"

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libasound2-dev libjack-jackd2-dev libudev-dev libcli11-dev
    fonts-liberation
    # the window's icon, rendered from the packaged one
    librsvg2-bin
    # `cmake --install` and `cpack -G DEB`: the manual pages are made by help2man (without it
    # they are left out); CPack's dpkg-shlibdeps finds the libraries with `file`
    help2man dpkg-dev file
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev jackd2
    # the gates on the sources
    git clang-format clang-tidy
    xvfb xauth imagemagick xdotool x11-utils
    # the window through a real accessibility bus, as a screen reader reads it
    at-spi2-core python3-pyatspi dbus-daemon
    # the package and the desktop files, checked as a distribution checks them
    debootstrap lintian man-db groff-base appstream desktop-file-utils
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
# The Windows core and editor, cross-built with MinGW-w64 and run under Wine; GoogleTest and
# Qt's and RtMidi's sources are built for Windows; the zip's last check clicks the window.
windows_packages=(
    g++-mingw-w64-x86-64-posix wine64 googletest xz-utils zip unzip
    fonts-dejavu-core xvfb xauth x11-utils xdotool imagemagick
    # the notices of the zip (python3) and the source time of its files (git)
    python3 bsdutils git
)

for option in "$@"; do
    case "$option" in
    --test) packages+=("${test_packages[@]}") ;;
    --windows) packages+=("${windows_packages[@]}") ;;
    *)
        echo "usage: $0 [--test] [--windows]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "$0: neither root nor sudo; as root, run:" \
            "apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
# jackd2 asks whether to enable real-time priority; the answer does not matter here.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo_cmd[@]}" debconf-set-selections
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
