#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Builds the Debian package from a build folder and checks it as a distribution would:
#   1. its control fields and file list (dpkg-deb), lintian, its files unpacked into a DESTDIR
#      (appstreamcli validate-tree over the menu entry, icon and metainfo);
#   2. where this runs as root and debootstrap works: installed with apt into a clean Debian 12
#      root, which must bring every library the programs need, and the installed editor
#      started there on Qt's offscreen platform, the simulator asked for its help.
# Step 2 is skipped, with a note and CTest's skip status 77, where it cannot run (a failure
# under CI=true), or with TAVRIX_PACKAGE_TEST=destdir.
#
# The clean root is made once (about 30 s) and kept as a tarball, with the packages apt
# downloaded for the install, in TAVRIX_PACKAGE_CACHE (default /var/cache/tavrix-q7-editor-tests,
# outside any work tree); each run unpacks a fresh copy. A run with the cache filled takes
# about half a minute, mostly apt installing the dependencies.
# Usage: install-package.sh BUILD-DIR
set -euo pipefail
source "$(dirname "$0")/../support/missing-component.sh"
build=$(cd "$1" && pwd)
cache=${TAVRIX_PACKAGE_CACHE:-/var/cache/tavrix-q7-editor-tests}
suite=bookworm
mirror=http://deb.debian.org/debian

work=$(mktemp -d /var/tmp/tavrix-package-XXXXXX)
root=$work/root
mounted=""
editor_pid=""
cleanup() {
    if [ -n "$editor_pid" ]; then
        kill "$editor_pid" 2>/dev/null || true
        wait "$editor_pid" 2>/dev/null || true
    fi
    if [ -n "$mounted" ]; then umount "$root/proc" || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# ---- 1. The package file ----
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/cpack/tavrix-q7-editor_*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libasound2 libjack libudev1 libstdc++6 \
    'fonts-liberation | fonts-liberation2'; do
    grep -qF "$library" <<<"$depends" || fail "Depends lacks $library"
done

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
expected=(
    /usr/bin/tavrix-q7-editor
    /usr/bin/tavrix-q7-sim
    /usr/bin/tavrix-q7-cli
    /usr/share/applications/org.tavrix.Q7Editor.desktop
    /usr/share/icons/hicolor/scalable/apps/org.tavrix.Q7Editor.svg
    /usr/share/metainfo/org.tavrix.Q7Editor.metainfo.xml
    /usr/share/mime/packages/tavrix-q7-editor.xml
    /usr/share/man/man1/tavrix-q7-editor.1.gz
    /usr/share/man/man1/tavrix-q7-sim.1.gz
    /usr/share/man/man1/tavrix-q7-cli.1.gz
    /usr/share/doc/tavrix-q7-editor/copyright
)
for file in "${expected[@]}"; do
    grep -qx "$file" "$work/contents" || fail "the package does not install $file"
done
echo "the package installs:"
grep -v '/$' "$work/contents" | sed 's/^/  /'

# Lintian, as Debian's archive checks a package: no error and no warning.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian"; }
echo "checked: lintian finds neither errors nor warnings"

dpkg-deb -x "$deb" "$work/destdir"
appstreamcli validate-tree --no-net "$work/destdir" || fail "appstreamcli validate-tree"
echo "checked: control fields, file list, DESTDIR tree (appstreamcli validate-tree)"

# ---- 2. Installed into a clean Debian 12 root ----
# Without the clean root the test has checked only the package file: CTest counts it skipped
# (status 77), and under CI=true, where the test command has installed debootstrap, failed.
skip() {
    echo "ran: DESTDIR and dpkg-deb --contents only"
    missing_component "not installed into a clean root: $*"
}
if [ "${TAVRIX_PACKAGE_TEST:-}" = destdir ]; then
    echo "not installed into a clean root: TAVRIX_PACKAGE_TEST=destdir asks so"
    exit 77
fi
[ "$(id -u)" -eq 0 ] || skip "not root"
command -v debootstrap >/dev/null || skip "no debootstrap"

mkdir -p "$cache/archives"
base=$cache/$suite-minbase.tar
(
    flock 9
    if [ ! -e "$base" ]; then
        echo "making the clean $suite root (debootstrap, once)"
        debootstrap --variant=minbase "$suite" "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
            { tail -20 "$work/debootstrap.log"; exit 1; }
        tar -C "$work/base" -cf "$base.new" . && mv "$base.new" "$base"
        rm -rf "$work/base"
    fi
) 9>"$cache/lock" || skip "debootstrap failed here"

mkdir "$root"
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc" && mounted=yes
cp "$deb" "$root/tmp/"
find "$cache/archives" -name '*.deb' -exec cp -t "$root/var/cache/apt/archives/" {} + 2>/dev/null || true
# The package lists of an earlier run: apt then fetches only what changed since.
[ ! -d "$cache/lists" ] || cp -a "$cache/lists/." "$root/var/lib/apt/lists/"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
# A mirror that cannot be reached makes the install impossible, not wrong; once the package
# lists are in, a failing install is the package's fault.
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; skip "no mirror"; }
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 || { tail -30 "$work/apt.log"; fail "apt-get install"; }
(
    flock 9
    cp -n "$root"/var/cache/apt/archives/*.deb "$cache/archives/" 2>/dev/null || true
    rm -rf "$cache/lists.new" && mkdir "$cache/lists.new" &&
        cp -a "$root/var/lib/apt/lists/." "$cache/lists.new/" && rm -f "$cache/lists.new/lock" &&
        rm -rf "$cache/lists" && mv "$cache/lists.new" "$cache/lists"
) 9>"$cache/lock"
echo "installed with apt-get into a clean $suite root"

ls "$root"/usr/share/fonts/truetype/liberation*/LiberationSans-Bold.ttf >/dev/null 2>&1 ||
    fail "the window's face Liberation Sans was not installed"
[ "$(in_root tavrix-q7-editor --version)" = "tavrix-q7-editor 0.2" ] || fail "installed editor --version"
in_root tavrix-q7-sim --help | grep -q '^Usage: tavrix-q7-sim' || fail "installed simulator --help"
in_root tavrix-q7-cli --help | grep -q '^Usage: tavrix-q7-cli' || fail "installed command line --help"

# The editor on the offscreen platform: its start-up writes the settings and the default preset
# into the user's folder (not beside the program, although root could write there); the window
# then runs until it is stopped.
mkdir -m 700 "$root/tmp/runtime"
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR=/tmp/runtime TAVRIX_Q7_MIDI=virtual tavrix-q7-editor >"$work/editor.log" 2>&1 &
editor_pid=$!
data=$root/root/.local/share/tavrix-q7-editor
for _ in $(seq 600); do
    [ -s "$data/customer.cus" ] && break
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$data/customer.cus" ] || { cat "$work/editor.log"; fail "the installed editor did not start"; }
[ "$(stat -c %s "$data/customer.cus")" -eq 4536 ] || fail "customer.cus is not the factory table"
grep -q '^FilePath=/root/.local/share/tavrix-q7-editor/customer.cus' "$data/System.ini" ||
    fail "System.ini does not name the default preset"
kill -0 "$editor_pid" 2>/dev/null || { cat "$work/editor.log"; fail "the installed editor ended"; }
[ ! -e "$root/usr/bin/System.ini" ] || fail "the installed editor wrote beside the program"
if grep -qiE 'could not|cannot|failed|error' "$work/editor.log"; then
    cat "$work/editor.log"
    fail "the installed editor complained"
fi
echo "ran: the installed editor started offscreen in the clean root (factory preset written)"

# The editor opens its MIDI system after the first paint: asked for JACK without a server, the
# JACK driver's failure is what it reports on standard error.
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR=/tmp/runtime TAVRIX_Q7_MIDI=jack tavrix-q7-editor >"$work/editor-jack.log" 2>&1 &
jack_editor_pid=$!
for _ in $(seq 600); do
    grep -q '^JACK: ' "$work/editor-jack.log" && break
    kill -0 "$jack_editor_pid" 2>/dev/null || break
    sleep 0.1
done
kill "$jack_editor_pid" 2>/dev/null || true
wait "$jack_editor_pid" 2>/dev/null || true
grep -q '^JACK: ' "$work/editor-jack.log" ||
    { cat "$work/editor-jack.log"; fail "the installed editor did not open its JACK driver"; }
echo "ran: the installed editor asked JACK for its client"
