#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Builds the portable Windows editor on Debian 12 and checks it under Wine:
#   1. Qt 6 Base (Core, Gui, Widgets, Test) for MinGW-w64 from Debian's own qt6-base source
#      package, the version the Linux build uses, cached outside the work tree by version
#      (~/.cache/tavrix-q7/qt-VERSION-mingw; about 40 CPU-minutes the first time);
#   2. the editor, the command-line tool (when the tree has one) and the tests for Windows;
#   3. the window and composition tests under Wine on the offscreen platform;
#   4. the zip: the editor with the Qt and MinGW runtime libraries, the platform plugin, the
#      window's face and a README for Windows users;
#   5. the unpacked zip started under Wine on a private virtual X server, on the built-in
#      virtual device: the window appears, SYNC TO FW is clicked, the question answered, and the
#      success box must appear; its picture goes to docs/screenshot-windows.png.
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

step() { echo "=== $* ($(($(date +%s) - started)) s)"; }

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
step "${build}: configure and build (Windows, Qt $qt_version)"
rtmidi_source=$(scripts/debian-source.sh rtmidi "$cache")
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_FIND_ROOT_PATH="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    -DTAVRIX_RTMIDI_SOURCE_DIR="$rtmidi_source" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
grep -q "window (Qt 6 Widgets) ... ON" "$build/configure.log" ||
    { echo "the Windows Qt was not found" >&2; cat "$build/configure.log"; exit 1; }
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

step "${build}: window and composition tests under Wine (offscreen)"
# Wine now and then fails to start one of many programs started at once: a test that fails is
# run once more before it counts as failed.
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300 -L '^(gui|app)$' \
    --repeat until-pass:2)
if $tests_only; then
    step "done (tests only)"
    exit 0
fi

# --- The zip -------------------------------------------------------------------------------------
step "${build}: portable zip"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=tavrix-q7-editor
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/fonts" "$stage/licenses"
cp "$build/app/$name.exe" "$stage/"
cli=$(find "$build" -name tavrix-q7-cli.exe -print -quit)
[ -z "$cli" ] || cp "$cli" "$stage/"
cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$gcc_runtime"/{libstdc++-6.dll,libgcc_s_seh-1.dll} "$stage/"
cp "$thread_runtime/libwinpthread-1.dll" "$stage/"
cp "$build"/app/fonts/*.ttf "$stage/fonts/"
cp /usr/share/doc/fonts-liberation/copyright "$stage/licenses/Liberation-fonts.txt"
cp "$qt_source/LICENSES/LGPL-3.0-only.txt" "$stage/licenses/Qt-LGPL-3.0.txt"
cp "$qt_source/LICENSES/GPL-3.0-only.txt" "$stage/licenses/Qt-GPL-3.0.txt"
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
editor_imports=$("$mingw-objdump" -p "$stage/$name.exe")
if ! grep -qi "DLL Name: winmm.dll" <<<"$editor_imports"; then
    echo "warning: this editor has no Windows MIDI system (WinMM): it runs on its virtual device" >&2
    printf '%s\r\n' "" "This build" "----------" \
        "This build has no Windows MIDI system yet: the editor and tavrix-q7-cli.exe run on" \
        "their built-in virtual Tavrix-Q7 only, whatever is plugged in." >>"$stage/README.txt"
fi
zip=$build/$name-$version-windows-x64.zip
rm -f "$zip"
(cd "$build/package" && zip -q -r -9 "$zip" "$name")

# --- The unpacked zip under Wine on a virtual X server ----------------------------------------
step "${build}: the editor under Wine, SYNC TO FW on the virtual device"
run=$(mktemp -d)
trap 'cleanup; rm -rf "$run"' EXIT
(cd "$run" && unzip -q "$zip")
# Wine's desktop took its screen size when the tests started it without a display: a new
# server, started on the X server, centres the window on that screen.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
xvfb_start
export DISPLAY=$xvfb_display
# A program started from the zip finds nothing through WINEPATH: what it needs is beside it.
(unset WINEPATH; TAVRIX_Q7_MIDI=virtual exec "$wine" "$run/$name/$name.exe") \
    >"$run/editor.log" 2>&1 &
editor_pid=$!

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

step "done"
echo "zip: $zip ($(du -h "$zip" | cut -f1))"
unzip -l "$zip"
echo "screenshot: docs/screenshot-windows.png (${WIDTH}x${HEIGHT})"
