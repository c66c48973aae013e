#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Checks one of the files a desktop reads about the editor, as the desktop's own tools read it.
# Usage: desktop-files.sh CHECK SOURCE-DIR BUILD-DIR
#   desktop   desktop-file-validate accepts the menu entry
#   metainfo  appstreamcli accepts the AppStream metainfo, without the network
#   mime      update-mime-database takes the preset type: *.cus is application/x-tavrix-q7-preset
#   man       every manual page has a NAME line that whatis reads, and renders without warnings
#   wmclass   the entry's StartupWMClass is the class of the editor's window on an X server
#   wmicon    that window carries the program's icon (_NET_WM_ICON) at the usual sizes
set -euo pipefail
check=$1 source=$2 build=$3
desktop=$source/packaging/org.tavrix.Q7Editor.desktop
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

entry() { sed -n "s/^$1=//p" "$desktop"; }

case $check in
desktop)
    desktop-file-validate "$desktop"
    [ "$(entry Name)" = "Tavrix-Q7 MIDI Editor" ]
    [ "$(entry Exec)" = "tavrix-q7-editor %f" ]
    [ "$(entry MimeType)" = "application/x-tavrix-q7-preset;" ]
    ;;
metainfo)
    appstreamcli validate --no-net "$build/packaging/org.tavrix.Q7Editor.metainfo.xml"
    ;;
mime)
    mkdir -p "$work/mime/packages"
    cp "$source/packaging/tavrix-q7-editor-mime.xml" "$work/mime/packages/"
    update-mime-database "$work/mime"
    grep -qx '50:application/x-tavrix-q7-preset:\*\.cus' "$work/mime/globs2"
    ;;
man)
    pages=("$build"/packaging/man/*.1.gz)
    [ -e "${pages[0]}" ]
    for page in "${pages[@]}"; do
        lexgrog "$page" | grep -q ' - '
        # groff names every problem it meets on standard error.
        zcat "$page" | groff -man -Tutf8 -ww -z 2>"$work/warnings"
        if [ -s "$work/warnings" ]; then cat "$work/warnings"; exit 1; fi
    done
    ;;
wmclass | wmicon)
    # shellcheck source=../../scripts/xvfb.sh
    . "$source/scripts/xvfb.sh"
    editor_pid=""
    cleanup() { stop_process "$editor_pid"; xvfb_stop; rm -rf "$work"; }
    trap cleanup EXIT
    xvfb_start
    mkdir -m 700 "$work/runtime"
    cp "$build/app/tavrix-q7-editor" "$work/"
    DISPLAY=$xvfb_display XDG_RUNTIME_DIR=$work/runtime TAVRIX_Q7_MIDI=virtual \
        "$work/tavrix-q7-editor" >"$work/editor.log" 2>&1 &
    editor_pid=$!
    window=$(DISPLAY=$xvfb_display timeout 60 xdotool search --sync --onlyvisible \
        --name 'Tavrix-Q7 MIDI Editor' | head -n 1)
    if [ "$check" = wmclass ]; then
        class=$(DISPLAY=$xvfb_display xprop -id "$window" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
        echo "window class: $class, StartupWMClass: $(entry StartupWMClass)"
        [ "$class" = "$(entry StartupWMClass)" ]
    else
        # The icon as the window manager reads it: every size, width and height first (-len:
        # the default cuts the sizes above 128 pixels off).
        DISPLAY=$xvfb_display xprop -notype -len 1000000 -id "$window" 32c _NET_WM_ICON \
            >"$work/icon"
        sizes=$(sed 's/^_NET_WM_ICON = //' "$work/icon" | tr -d ' ' | tr ',' '\n' | awk '
            skip > 0 { skip--; next }
            { width = $1; getline height; printf "%sx%s ", width, height; skip = width * height }')
        echo "window icon sizes: $sizes"
        for size in 16x16 32x32 48x48 64x64 128x128; do
            grep -qw "$size" <<<"$sizes" || { echo "the window's icon lacks $size"; exit 1; }
        done
    fi
    ;;
*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
