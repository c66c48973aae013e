#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Builds the editor (installing what it needs) and starts it. The build runs in the scripts'
# own environment; the editor in the caller's, with the caller's locale.
set -euo pipefail
cd "$(dirname "$0")/.."
(
    source scripts/environment.sh
    ./scripts/install-deps.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$(nproc)" --target tavrix-q7-editor
)
exec ./build/app/tavrix-q7-editor "$@"
