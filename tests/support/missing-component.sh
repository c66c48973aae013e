# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# For the test scripts whose component the test command installs or starts (jackd, the test
# machine's qemu and kernel, the package's clean root); source it from bash.
#   component_required    true under CI=true: the command has provided every component there,
#                         so a missing one is a broken set-up, not a reason to skip
#   missing_component WHY ends the script: CTest's skip code 77, or 1 (a failure) under CI=true,
#                         with the reason on standard error

component_required() { [ "${CI:-}" = true ]; }

missing_component() {
    if component_required; then
        echo "$*; CI=true: the test fails" >&2
        exit 1
    fi
    echo "$*; the test is skipped" >&2
    exit 77
}
