#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Lists the project's source files whose first lines carry no SPDX license identifier, one
# path a line, and exits 1 when there is any. Only files git tracks are looked at; data files
# (pictures, the license text itself) are not sources.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=0
while IFS= read -r -d '' file; do
    if ! head -n 5 "$file" | grep -q 'SPDX-License-Identifier:'; then
        echo "$file"
        missing=1
    fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' \
    '*.desktop' '*.xml' '*.in' '*.svg' '.ci/run')
exit $missing
