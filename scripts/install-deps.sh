#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the editor and its tests need, when any is missing.
# Runs apt-get as root, through sudo otherwise.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    librtmidi-dev libjack-jackd2-dev jackd2 libudev-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation xvfb xauth imagemagick xdotool x11-utils
    # for the tests only: a real synthesizer on JACK, with a small General MIDI soundfont
    fluidsynth timgm6mb-soundfont
)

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
