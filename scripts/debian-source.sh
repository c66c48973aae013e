#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Fetches the source of a Debian package (the version this system's package lists name) into
# a cache folder outside the work tree and prints the unpacked source folder.
# Usage: scripts/debian-source.sh PACKAGE [CACHE]; CACHE defaults to ~/.cache/tavrix-q7.
# The system's own apt configuration is not changed: the source lists live in the cache.
set -euo pipefail
source "$(dirname "$0")/environment.sh"
package=$1
cache=${2:-${XDG_CACHE_HOME:-$HOME/.cache}/tavrix-q7}
apt_dir="$cache/apt-sources"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d"

# The system's deb entries as deb-src entries: in deb822 files (Debian 12's and Ubuntu's
# images) and in the one-line format of /etc/apt/sources.list (debootstrap's and the installer's).
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" \
        >"$apt_dir/sources.list.d/$(basename "$f" .list).list"
done
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoLocking=1)

version=$(apt-cache "${apt_options[@]}" showsrc "$package" 2>/dev/null |
          awk '/^Version:/ {print $2; exit}' || true)
if [ -z "$version" ]; then
    apt-get "${apt_options[@]}" update -qq >&2
    version=$(apt-cache "${apt_options[@]}" showsrc "$package" | awk '/^Version:/ {print $2; exit}')
fi
[ -n "$version" ] || { echo "no source package $package" >&2; exit 1; }

folder="$cache/src/$package-$version"
if [ ! -f "$folder/.complete" ]; then
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && apt-get "${apt_options[@]}" source -qq "$package=$version" >&2)
    touch "$folder/.complete"
fi
find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n 1
