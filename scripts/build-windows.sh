#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Builds the portable Windows editor on Debian 12 and checks it under Wine:
#   1. Qt 6 Base (Core, Gui, Widgets, Test) for MinGW-w64 from Debian's own qt6-base source
#      package, the version the Linux build uses, cached outside the work tree by version
#      (~/.cache/tavrix-q7/qt-VERSION-mingw; about 40 CPU-minutes the first time);
#   2. the editor, the command-line tool and the tests for Windows, after the gate that keeps
#      paths from narrow calls (scripts/check-utf8-paths.sh);
#   3. every test under Wine, the window's on the offscreen platform; among them the file
#      commands and the document's start, SAVE, OPEN and EXPORT in non-ASCII folders;
#   4. the zip: the editor with the Qt and MinGW runtime libraries, the platform plugin, the
#      window's face, a README for Windows users and every notice its parts require; its files
#      carry the commit's time, so that a second build of the same commit in another folder,
#      made and compared here, gives the same bytes;
#   5. the unpacked zip started under Wine, in a folder with non-ASCII characters, on a private
#      virtual X server, on the built-in virtual device: the window appears, SYNC TO FW is
#      clicked, the question answered, and the success box must appear; its picture goes to
#      docs/screenshot-windows.png; a second start keeps the saved preset.
# Installs what it needs from Debian. Wine runs in a prefix of its own inside the build folder;
# only that prefix's server is stopped at the end.
# Usage: scripts/build-windows.sh [--tests] [BUILD_DIR]  (default build-windows-editor)
#   --tests stops after step 3 (the test command's part: no zip, no screenshot).
#   JOBS (default: the number of processors) limits parallel compiles.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/environment.sh
source scripts/xvfb.sh
tests_only=false
if [ "${1:-}" = --tests ]; then
    tests_only=true
    shift
fi
build=${1:-build-windows-editor}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${JOBS:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavrix-q7
mingw=x86_64-w64-mingw32
started=$(date +%s)
# Wine names the host's files in the host's encoding: UTF-8, for the non-ASCII folders the
# tests and the trial run use.
export LC_ALL=C.UTF-8

step() { echo "=== $* ($(($(date +%s) - started)) s)"; }

# The time of the commit the build is made from (SOURCE_DATE_EPOCH when set) stands in for the
# clock wherever a tool would write its own: Qt's resource compiler in the programs' resources,
# strip in each program and library, the zip in every file's time (in UTC). The bytes of the
# build then depend on the sources only.
source_time=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH=$source_time

# --- What the build and the checks need, from Debian ---------------------------------------
scripts/install-deps.sh --windows
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# --- Qt 6 Base for MinGW-w64 -------------------------------------------------------------------
qt_source=$(scripts/debian-source.sh qt6-base "$cache")
qt_debian_version=$(basename "$(dirname "$qt_source")")  # qt6-base-6.4.2+dfsg-10
qt_version=${qt_debian_version#qt6-base-}
qt_version=${qt_version%%+*}
qt_version=${qt_version%%-*}                              # 6.4.2
host_qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
host_qt_version=${host_qt_version%%+*}
if [ "$host_qt_version" != "$qt_version" ]; then
    echo "the host's Qt tools are $host_qt_version, the source is $qt_version" >&2
    exit 1
fi
qt_prefix=$cache/qt-$qt_version-mingw
qt_build=$cache/qt-build
# Bundled third-party libraries only; no module the editor does not use. Debian's source has no
# 3rdparty/wintab (tablet events), dynamic OpenGL needs OpenGL, and Direct2D and DirectWrite 3
# do not build or link with this MinGW.
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake  # the host's Qt tools
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dynamicgl=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF -DFEATURE_zstd=OFF)
qt_stamp=$qt_prefix/.tavrix-q7-complete
qt_key="$qt_debian_version ${qt_options[*]}"
if [ "$(cat "$qt_stamp" 2>/dev/null || true)" != "$qt_key" ]; then
    step "Qt $qt_debian_version for MinGW-w64 (cache $qt_prefix)"
    if [ -f "$qt_build/CMakeCache.txt" ] &&
       ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$qt_source" "$qt_build/CMakeCache.txt"; then
        rm -rf "$qt_build"  # built from another source version
    fi
    cmake -S "$qt_source" -B "$qt_build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_options[@]}" >"$cache/qt-configure.log" 2>&1 ||
        { tail -n 50 "$cache/qt-configure.log"; exit 1; }
    nice cmake --build "$qt_build" -j "$jobs" >"$cache/qt-build.log" 2>&1 ||
        { grep -E "error|FAILED" "$cache/qt-build.log" | head -n 40; exit 1; }
    cmake --install "$qt_build" >"$cache/qt-install.log"
    echo "$qt_key" >"$qt_stamp"
fi

# --- The editor, the command-line tool and the tests ------------------------------------------
step "paths reach Windows only as UTF-8 made wide"
scripts/check-utf8-paths.sh
rtmidi_source=$(scripts/debian-source.sh rtmidi "$cache")
# configure_windows BUILD_DIR TESTING: the Windows build in BUILD_DIR, with tests or without.
configure_windows() {
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$2" \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_FIND_ROOT_PATH="$qt_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
        -DTAVRIX_RTMIDI_SOURCE_DIR="$rtmidi_source" >"$1/configure.log" 2>&1 ||
        { cat "$1/configure.log"; exit 1; }
    grep -q "window (Qt 6 Widgets) ... ON" "$1/configure.log" ||
        { echo "the Windows Qt was not found" >&2; cat "$1/configure.log"; exit 1; }
}
step "${build}: configure and build (Windows, Qt $qt_version)"
configure_windows "$build" ON
cmake --build "$build" -j "$jobs"

# The Qt and MinGW runtime libraries the programs load.
gcc_runtime=$(dirname "$("$mingw-g++-posix" -print-libgcc-file-name)")
thread_runtime=/usr/$mingw/lib
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all
export WINEPATH="$(printf 'Z:%s;Z:%s;Z:%s' "$qt_prefix/bin" "$gcc_runtime" "$thread_runtime")"
# One server for the whole run: every program then starts in a fraction of a second.
mkdir -p "$WINEPREFIX"
"$wineserver" -k 2>/dev/null || true  # one left by an interrupted run
"$wineserver" -w
"$wineserver" -p
editor_pid=""
cleanup() {
    stop_process "$editor_pid"
    xvfb_stop
    "$wineserver" -k 2>/dev/null || true
}
trap cleanup EXIT
"$wine" cmd /c exit >/dev/null 2>&1  # creates the prefix once, before tests run in parallel

step "${build}: the tests under Wine (the window's offscreen)"
# Wine now and then fails to start one of many programs started at once: a test that fails is
# run once more before it counts as failed.
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300 --repeat until-pass:2)
if $tests_only; then
    step "done (tests only)"
    exit 0
fi

# --- The zip -------------------------------------------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=tavrix-q7-editor

# package BUILD_DIR ZIP: the portable folder from BUILD_DIR's programs, zipped into ZIP.
package() {
    local from=$1 zip=$2 stage=$1/package/$name binary dll imports
    rm -rf "$from/package"
    mkdir -p "$stage/platforms" "$stage/styles" "$stage/fonts"
    cp "$from/app/$name.exe" "$stage/"
    cp "$from/cli/tavrix-q7-cli.exe" "$stage/"
    cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
    cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
    cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
    cp "$gcc_runtime"/{libstdc++-6.dll,libgcc_s_seh-1.dll} "$stage/"
    cp "$thread_runtime/libwinpthread-1.dll" "$stage/"
    cp "$from"/app/fonts/*.ttf "$stage/fonts/"
    scripts/windows-notices.sh "$stage/licenses" "$qt_source" "$qt_debian_version" \
        "${qt_options[@]}"
    sed 's/$/\r/' app/windows/README.txt >"$stage/README.txt"
    find "$stage" -name '*.exe' -o -name '*.dll' | xargs "$mingw-strip" --strip-unneeded
    # Every library a program or plugin of the package imports is in it or part of Windows.
    for binary in $(find "$stage" -name '*.exe' -o -name '*.dll'); do
        for dll in $("$mingw-objdump" -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
            case "${dll,,}" in
                qt6*|lib*) [ -f "$stage/$dll" ] || { echo "$binary needs $dll" >&2; exit 1; } ;;
            esac
        done
    done
    # Each program carries its icon, version information and manifest.
    for binary in "$stage"/*.exe; do
        imports=$("$mingw-objdump" -p "$binary")
        grep -q "Resource Directory \[.rsrc\]" <<<"$imports" ||
            { echo "$binary has no resources (icon, version, manifest)" >&2; exit 1; }
        grep -qa "<activeCodePage" "$binary" || { echo "$binary has no manifest" >&2; exit 1; }
    done
    imports=$("$mingw-objdump" -p "$stage/$name.exe")
    if ! grep -qi "DLL Name: winmm.dll" <<<"$imports"; then
        echo "warning: this editor has no Windows MIDI system (WinMM): it runs on its virtual device" >&2
        printf '%s\r\n' "" "This build" "----------" \
            "This build has no Windows MIDI system yet: the editor and tavrix-q7-cli.exe run on" \
            "their built-in virtual Tavrix-Q7 only, whatever is plugged in." >>"$stage/README.txt"
    fi
    find "$from/package" -exec touch -h -d "@$source_time" {} +
    rm -f "$zip"
    # In a fixed order, without the extra fields of owner and access time.
    (cd "$from/package" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -9 "$zip" -@)
}

step "${build}: portable zip"
zip=$build/$name-$version-windows-x64.zip
package "$build" "$zip"

# The same commit built once more, in another folder and without the tests: the same zip.
step "${build}: a second build in another folder gives the same bytes"
again=$build/again
mkdir -p "$again"
configure_windows "$again" OFF
cmake --build "$again" -j "$jobs" >"$again/build.log" 2>&1 ||
    { tail -n 40 "$again/build.log"; exit 1; }
package "$again" "$again/$(basename "$zip")"
if ! cmp -s "$zip" "$again/$(basename "$zip")"; then
    echo "two builds of the same sources differ:" >&2
    (cd "$build/package" && find . -type f | LC_ALL=C sort | while read -r file; do
        cmp -s "$file" "$again/package/$file" || echo "  $file" >&2
    done)
    exit 1
fi
zip_sum=$(sha256sum "$zip" | cut -d" " -f1)
echo "both builds: $zip_sum"

# --- The unpacked zip under Wine on a virtual X server ----------------------------------------
step "${build}: the editor under Wine in a non-ASCII folder, SYNC TO FW on the virtual device"
run_base=$(mktemp -d)
trap 'cleanup; rm -rf "$run_base"' EXIT
# A user's folder as in "C:\users\Jörg", with a character no ANSI code page holds.
run="$run_base/Jörg Ω"
mkdir "$run"
(cd "$run" && unzip -q "$zip")
touch "$run_base/before-start"
# Wine's desktop took its screen size when the tests started it without a display: a new
# server, started on the X server, centres the window on that screen.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
xvfb_start
export DISPLAY=$xvfb_display
# start_editor: the editor from the unpacked zip. A program started from the zip finds
# nothing through WINEPATH: what it needs is beside it.
start_editor() {
    (unset WINEPATH; TAVRIX_Q7_MIDI=virtual exec "$wine" "$run/$name/$name.exe") \
        >>"$run/editor.log" 2>&1 &
    editor_pid=$!
}
start_editor

# Waits until a visible window whose name matches $1 exists; prints its id.
wait_for_window() {
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    import -window root "$build/no-window.png" 2>/dev/null || true
    echo "no window '$1' appeared; the screen is in $build/no-window.png" >&2
    cat "$run/editor.log" >&2
    return 1
}
window=$(wait_for_window "^Tavrix-Q7 MIDI Editor")
[ -f "$run/$name/System.ini" ] && [ -f "$run/$name/customer.cus" ] ||
    { echo "System.ini and customer.cus were not made beside the program" >&2; exit 1; }
saved_before=$(stat -c %.9Y "$run/$name/customer.cus")
sleep 2  # the identity exchange with the virtual device and the first paint
# Wine draws the frame itself here (no window manager): equal borders left, right and below.
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(((WIDTH - 1070) / 2))
client_x=$((X + border))
client_y=$((Y + HEIGHT - border - 562))
# The SYNC TO FW label sits at 270,247 (218 x 32) in the window's client area.
xdotool mousemove $((client_x + 379)) $((client_y + 263)) click 1
wait_for_window "^Hint$" >/dev/null
xdotool key Return  # Yes is the question's default button
wait_for_window "^ZVX508$" >/dev/null
saved_after=$(stat -c %.9Y "$run/$name/customer.cus")
[ "$saved_after" != "$saved_before" ] || { echo "SYNC TO FW did not save the preset" >&2; exit 1; }
sleep 0.5
mkdir -p docs
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$run/shot.png"
mv "$run/shot.png" docs/screenshot-windows.png
xdotool key Return

# A restart loads the preset the last run saved; it does not write the factory table over it.
stop_process "$editor_pid"
LC_ALL=C sed -i 's/A|PAD1/A|P\xD6D1/' "$run/$name/customer.cus"
saved=$(sha256sum <"$run/$name/customer.cus")
start_editor
wait_for_window "^Tavrix-Q7 MIDI Editor" >/dev/null
sleep 2
[ "$(sha256sum <"$run/$name/customer.cus")" = "$saved" ] ||
    { echo "the second start replaced the saved preset" >&2; exit 1; }
stop_process "$editor_pid"

# The README names every file the editor wrote, beside itself or in the user's folders.
written=$( (find "$run/$name" -type f -newer "$run_base/before-start" -printf '%f\n'
            find "$WINEPREFIX/drive_c/users" -ipath '*tavrix*' -type f \
                -newer "$run_base/before-start" -printf '%f\n') | LC_ALL=C sort -u)
for file in $written; do
    grep -qF "$file" app/windows/README.txt ||
        { echo "the editor wrote $file, and README.txt does not name it" >&2; exit 1; }
done

step "done"
echo "zip: $zip ($(du -h "$zip" | cut -f1)), sha256 $zip_sum, the same in two builds"
echo "files the editor wrote: $(echo $written)"
unzip -l "$zip"
echo "screenshot: docs/screenshot-windows.png (${WIDTH}x${HEIGHT})"
