#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Writes the notices the portable Windows zip must carry into a folder: the editor's own licence
# with its copyright and where its source is, Qt's LGPL with the exact Qt version, source and
# build options, the notices of the libraries built into the Qt DLLs (from the qt6-base source
# the Qt was built from), the GCC runtime library exception and the MinGW-w64 run-time's and
# winpthreads' notices (from the Debian packages that provide the DLLs and the static parts).
# Usage: scripts/windows-notices.sh DEST QT_SOURCE QT_DEBIAN_VERSION [QT_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
dest=$1
qt_source=$2
qt_debian_version=$3  # qt6-base-6.4.2+dfsg-10
shift 3
mkdir -p "$dest"
version=$(sed -n 's/^project(TavrixQ7Editor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
homepage=$(sed -n 's/^set(TAVRIX_HOMEPAGE "\([^"]*\)".*/\1/p' packaging/CMakeLists.txt)
qt_package=${qt_debian_version#qt6-base-}  # 6.4.2+dfsg-10
mingw_version=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix-runtime)
mingw_dev_version=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)

{
    echo "Tavrix-Q7 MIDI Editor $version"
    echo "Copyright 2026 The Tavrix-Q7 Editor developers"
    echo
    echo "tavrix-q7-editor.exe and tavrix-q7-cli.exe are free software: you can redistribute them"
    echo "and/or modify them under the terms of the GNU General Public License as published by the"
    echo "Free Software Foundation, either version 3 of the License, or (at your option) any later"
    echo "version. They are distributed in the hope that they will be useful, but WITHOUT ANY"
    echo "WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR"
    echo "PURPOSE. See the GNU General Public License below for more details."
    echo
    echo "The complete source code of this version, with the scripts that build this zip"
    echo "(scripts/build-windows.sh), is at $homepage."
    echo
    cat LICENSE
} >"$dest/Tavrix-Q7-Editor-GPL-3.0.txt"

cp "$qt_source/LICENSES/LGPL-3.0-only.txt" "$dest/Qt-LGPL-3.0.txt"
cp "$qt_source/LICENSES/GPL-3.0-only.txt" "$dest/Qt-GPL-3.0.txt"
{
    echo "Qt 6 Base (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll,"
    echo "styles/qwindowsvistastyle.dll)"
    echo
    echo "Qt is Copyright (C) The Qt Company Ltd. and other contributors, used here under the GNU"
    echo "Lesser General Public License version 3 (Qt-LGPL-3.0.txt, which adds its permissions to"
    echo "the GNU General Public License version 3 in Qt-GPL-3.0.txt)."
    echo
    echo "Version: Qt ${qt_package%%+*}, unchanged from Debian's source package qt6-base $qt_package:"
    echo "  https://deb.debian.org/debian/pool/main/q/qt6-base/"
    echo "  https://snapshot.debian.org/package/qt6-base/$qt_package/"
    echo "Built for 64-bit Windows with Debian's MinGW-w64 GCC (gcc-mingw-w64 $mingw_version),"
    echo "the POSIX thread model, by CMake with these options:"
    printf '  %s\n' "$@"
    echo
    echo "The Qt libraries are loaded at run time from the program's folder: you may replace them"
    echo "with a compatible build of Qt ${qt_package%%+*} of your own (for example from the source"
    echo "above with changes), and the editor uses it. scripts/build-windows.sh in the editor's"
    echo "source builds them the same way."
} >"$dest/Qt-build.txt"

# The third-party code built into the Qt DLLs, with the notices Qt's own attribution files name.
attributions=()
for part in double-conversion freetype harfbuzz-ng libpng md4c pcre2 zlib \
            blake2 easing md4 md5 rfc6234 sha1 sha3 tinycbor; do
    attributions+=("$qt_source/src/3rdparty/$part/qt_attribution.json")
done
attributions+=("$qt_source"/src/corelib/{text,tools}/qt_attribution.json
               "$qt_source"/src/gui/{painting,text}/qt_attribution.json)
python3 - "${attributions[@]}" >"$dest/Qt-third-party.txt" <<'EOF'
import json, os, sys

print("Third-party code built into the Qt 6 Base DLLs of this zip, with its notices, as Qt's")
print("attribution files (qt_attribution.json) in the qt6-base source name them.\n")
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        entries = json.loads(f.read(), strict=False)
    for entry in entries if isinstance(entries, list) else [entries]:
        print("=" * 96)
        print(entry["Name"] + (" " + entry["Version"] if entry.get("Version") else ""))
        if entry.get("QtUsage"):
            print("Use: " + " ".join(entry["QtUsage"].split()))
        if entry.get("LicenseId"):
            print("Licence: " + entry["LicenseId"])
        if entry.get("Copyright"):
            print(entry["Copyright"].strip())
        files = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if entry.get("LicenseFile") else [])
        for name in files:
            print()
            with open(os.path.join(os.path.dirname(path), name), encoding="utf-8", errors="replace") as text:
                print(text.read().rstrip())
        print()
EOF

# The GCC runtime libraries (libstdc++-6.dll, libgcc_s_seh-1.dll, and the same linked into the
# programs) and MinGW-w64's run-time with winpthreads (libwinpthread-1.dll).
{
    echo "The GCC runtime libraries: libstdc++-6.dll, libgcc_s_seh-1.dll and their parts linked"
    echo "into the programs, from Debian's gcc-mingw-w64 $mingw_version. They are under the GNU"
    echo "General Public License version 3 with the GCC Runtime Library Exception, version 3.1,"
    echo "both below; the exception allows programs of any licence to use them."
    echo
    cat /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
} >"$dest/GCC-runtime.txt"
{
    echo "The MinGW-w64 run-time and winpthreads: libwinpthread-1.dll and the start-up and C"
    echo "run-time parts linked into the programs, from Debian's mingw-w64 $mingw_dev_version."
    echo "winpthreads' notice is the section \"Files: mingw-w64-libraries/winpthreads/*\"."
    echo
    cat /usr/share/doc/mingw-w64-x86-64-dev/copyright
} >"$dest/MinGW-w64-runtime.txt"
cp /usr/share/doc/fonts-liberation/copyright "$dest/Liberation-fonts.txt"
