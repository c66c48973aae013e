#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The gates of the project, in order: the sources are formatted as .clang-format says; the
# editor builds three times without a warning (warnings are errors) and runs the whole test
# suite each time: a normal build, one under AddressSanitizer + UndefinedBehaviorSanitizer and
# one under ThreadSanitizer (the layers that are free of Qt); the Qt-free core is cross-built
# for Windows and its tests run under Wine; clang-tidy finds nothing in the program's sources;
# every fuzzing harness runs for a few seconds under ASan + UBSan (scripts/fuzz.sh --check);
# the editor is cross-built for Windows with its own Qt (scripts/build-windows.sh) and its
# tests run under Wine.
# The script fails if any gate fails. It ends with a line for each suite and one line that
# totals them all, "N passed, M failed, K skipped": the tests of the three Linux builds, of the
# Windows core and the Windows editor, and the fuzzing harnesses (one test each). A gate that
# failed without tests to count (the formatting, a build) counts as one failed test, so that
# the line says "0 failed" exactly when the script succeeds.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/environment.sh
./scripts/install-deps.sh --test --windows || exit 1

jobs=$(nproc)
status=0
passed_total=0
failed_total=0
skipped_total=0
suites=()
retried=()
failed=()
skipped=()
problems=()

check_format() {
    echo "=== clang-format"
    git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}

# Reads "100% tests passed, 0 tests failed out of 332" from a CTest run's output.
tests_run() { sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$1" | tail -1; }

# The names in a CTest run's "The following tests FAILED:" list ("	 12 - Name (Failed)").
failed_names() {
    sed -n '/^The following tests FAILED:$/,$ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$1"
}

# The names in a CTest run's "The following tests did not run:" list ("	 12 - Name (Skipped)").
skipped_names() {
    sed -n '/^The following tests did not run:$/,/^$/ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$1"
}

# Names of the tests whose first run failed: CTest numbers the first runs ("12/340 Test #5: Name
# ....***Failed"), not the repeated ones; a skipped test ("***Skipped") did not fail.
first_run_failures() {
    sed -n '/\*\*\*Skipped/! s/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) \.*\*\*\*.*/\1/p' "$1"
}

# count SUITE PASSED FAILED SKIPPED: one suite's line of the summary, added to the totals.
count() {
    suites+=("$1: $2 passed, $3 failed, $4 skipped")
    passed_total=$((passed_total + $2))
    failed_total=$((failed_total + $3))
    skipped_total=$((skipped_total + $4))
}

# A gate or a suite that failed before it had tests to count: one failed test in the totals.
problem() {
    problems+=("$1")
    failed_total=$((failed_total + 1))
}

# count_ctest SUITE LOG: the counts of a CTest run from its output; fails when a test failed.
count_ctest() {
    local suite=$1 log=$2 total first=() still=() skips=() name
    total=$(tests_run "$log")
    if [ -z "$total" ]; then
        problem "${suite}: the tests did not run"
        return 1
    fi
    mapfile -t first < <(first_run_failures "$log")
    mapfile -t still < <(failed_names "$log")
    mapfile -t skips < <(skipped_names "$log")
    for name in "${first[@]}"; do
        printf '%s\n' "${still[@]}" | grep -qxF -- "$name" || retried+=("${suite}: ${name}")
    done
    for name in "${still[@]}"; do failed+=("${suite}: ${name}"); done
    for name in "${skips[@]}"; do skipped+=("${suite}: ${name}"); done
    count "$suite" $((total - ${#still[@]} - ${#skips[@]})) ${#still[@]} ${#skips[@]}
    [ ${#still[@]} -eq 0 ]
}

# JACK binds the listening socket of each client it opens at /dev/shm/jack_<client>_<uid>_0,
# whatever the server: two test runs at once on one machine (other build folders, other
# checkouts), whose clients have the same names ("Tavrix-Q7 Editor", "Tavrix-Q7"), take each
# other's sockets, and a client is refused (libjack's status 0x21: "No JACK server is
# running.") or waits for its server for ever. So a run gets a /dev/shm of its own where the
# system allows one (a mount namespace, as root or in a user namespace of its own); JACK's
# registry of servers, eight a machine, is then its own too.
readonly private_shm='mount -t tmpfs -o mode=1777 tavrix-shm /dev/shm && exec "$@"'
in_private_shm() {
    local namespace
    for namespace in '--mount' '--user --map-root-user --mount'; do
        # shellcheck disable=SC2086 # the options are words
        if unshare $namespace --propagation private sh -c "$private_shm" sh true 2>/dev/null; then
            unshare $namespace --propagation private sh -c "$private_shm" sh "$@"
            return
        fi
    done
    "$@"
}

# A test that fails is run once more before it counts as failed: the tests over a real JACK
# server share the machine with a real-time server and its clients. A test that passes only
# the second time is named in the summary.
run_tests() {
    local dir=$1 log=$1/ctest.log
    (cd "$dir" && in_private_shm ctest --output-on-failure -j "$jobs" --timeout 600 \
        --repeat until-pass:2) 2>&1 |
        tee "$log"
    count_ctest "$dir" "$log"
}

run_suite() {
    local dir=$1
    shift
    echo "=== ${dir}: configure and build"
    mkdir -p "$dir"
    if ! cmake -S . -B "$dir" -G Ninja -DTAVRIX_WERROR=ON "$@" >"$dir/configure.log" 2>&1; then
        cat "$dir/configure.log"
        problem "${dir}: configuring failed"
        return 1
    fi
    if ! cmake --build "$dir" -j "$jobs"; then
        problem "${dir}: the build failed"
        return 1
    fi
    echo "=== ${dir}: tests"
    run_tests "$dir"
}

# Every source of the program (not the tests, benchmarks or fuzzing harnesses) with the compile
# commands of a build folder. A file is checked again only when it, a header of the project or
# .clang-tidy changed since it last passed. The static analyzer's checks triple the time of a
# pass (about ten minutes more on two cores), so they run only when TAVRIX_TIDY_ANALYZER=1 asks
# for them; every other check of .clang-tidy always runs.
check_tidy() {
    local dir=$1 stamps=$1/clang-tidy.passed checks=()
    [ "${TAVRIX_TIDY_ANALYZER:-0}" = 1 ] || checks=('--checks=-clang-analyzer-*')
    stamps+=${checks:+.quick}
    echo "=== clang-tidy"
    local started common
    started=$(date +%s)
    common=$({ cat .clang-tidy; git ls-files -z -- '*.h' | xargs -0 cat; } | sha1sum | cut -c1-40)
    declare -A passed=()
    if [ -f "$stamps" ]; then
        while read -r hash file; do passed[$file]=$hash; done <"$stamps"
    fi
    local file hash sources=() stale=() fresh=()
    mapfile -t sources < <(git ls-files -- \
        'app/*.cpp' 'cli/*.cpp' 'device/*.cpp' 'document/*.cpp' 'midi/*.cpp' 'model/*.cpp' \
        'presets/*.cpp' 'simulator/*.cpp' 'ui/*.cpp' 'usb/*.cpp')
    for file in "${sources[@]}"; do
        # A source the build does not compile on this machine (another platform's) is left out.
        grep -qF "/${file}\"" "$dir/compile_commands.json" || continue
        hash=$({ echo "$common"; cat "$file"; } | sha1sum | cut -c1-40)
        fresh+=("$hash $file")
        [ "${passed[$file]:-}" = "$hash" ] || stale+=("$file")
    done
    local result=0
    if [ ${#stale[@]} -gt 0 ]; then
        printf '%s\0' "${stale[@]}" |
            xargs -0 -P "$jobs" -n 1 clang-tidy -p "$dir" --quiet --warnings-as-errors='*' "${checks[@]}" \
                2> >(grep -v -e '^[0-9]* warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
                    -e 'Use -header-filter' -e 'Use -system-headers' -e 'NOLINT' >&2) ||
            result=1
    fi
    [ $result -eq 0 ] && printf '%s\n' "${fresh[@]}" >"$stamps"
    echo "=== clang-tidy: ${#stale[@]} of ${#fresh[@]} files checked in $(($(date +%s) - started)) s"
    return $result
}

# run_script SUITE LOG COMMAND...: a script that builds and runs a CTest suite of its own; its
# output is kept in LOG and counted from there.
run_script() {
    local suite=$1 log=$2
    shift 2
    mkdir -p "$(dirname "$log")"
    rm -f "$log"
    "$@" 2>&1 | tee "$log"
    local result=${PIPESTATUS[0]}
    if [ -z "$(tests_run "$log")" ]; then
        problem "${suite}: a build failed, the tests did not run"
        return 1
    fi
    count_ctest "$suite" "$log" || return 1
    if [ "$result" -ne 0 ]; then
        problem "${suite}: $1 failed after its tests"
        return 1
    fi
}

# The harnesses' check prints "=== fuzz: NAME: N inputs, no crash" or "=== fuzz: NAME FAILED: LOG"
# for each harness.
run_fuzzers() {
    local log=$1 passed crashed name
    mkdir -p "$(dirname "$log")"
    ./scripts/fuzz.sh --check 2>&1 | tee "$log"
    local result=${PIPESTATUS[0]}
    passed=$(grep -c '^=== fuzz: [^ ]*: .*, no crash$' "$log")
    crashed=$(grep -c '^=== fuzz: [^ ]* FAILED: ' "$log")
    for name in $(sed -n 's/^=== fuzz: \([^ ]*\) FAILED: .*/\1/p' "$log"); do
        failed+=("fuzzing: ${name}")
    done
    if [ $((passed + crashed)) -eq 0 ]; then
        problem "fuzzing: the harnesses did not build"
        return 1
    fi
    count "fuzzing harnesses" "$passed" "$crashed" 0
    if [ "$result" -ne 0 ] && [ "$crashed" -eq 0 ]; then
        problem "fuzzing: scripts/fuzz.sh --check failed"
    fi
    [ "$result" -eq 0 ]
}

check_format || { status=1; problem "clang-format: the sources are not formatted"; }
echo "=== license headers"
scripts/check-spdx.sh || { status=1; problem "license headers: the files above lack one"; }

# The tests and benchmarks are asked for explicitly: a build folder configured by
# run-editor.sh before the test packages were installed has them switched off.
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIX_BUILD_UI=ON -DBUILD_TESTING=ON \
    -DTAVRIX_BUILD_BENCHMARKS=ON || status=1
if [ -f build/compile_commands.json ]; then
    check_tidy build || { status=1; problem "clang-tidy: findings in the sources"; }
fi
# The sanitizer builds compile their sources in batches (a unity build), which halves their
# compile time; the normal build keeps one file a unit, so that every file stays complete
# on its own.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVRIX_SANITIZE=address -DTAVRIX_BUILD_UI=ON \
    -DBUILD_TESTING=ON -DTAVRIX_BUILD_BENCHMARKS=OFF "${unity[@]}" || status=1
run_suite build-tsan -DCMAKE_BUILD_TYPE=Debug -DTAVRIX_SANITIZE=thread -DTAVRIX_BUILD_UI=OFF \
    -DBUILD_TESTING=ON -DTAVRIX_BUILD_BENCHMARKS=OFF "${unity[@]}" || status=1
# The Qt-free core cross-built for Windows, its tests under Wine.
run_script build-windows build-windows/tests.log ./scripts/windows-core-tests.sh build-windows ||
    status=1
# The editor cross-built for Windows with Qt for MinGW (built once into the user's cache), its
# tests under Wine; the zip, its second build and its screenshot are left out.
run_script build-windows-editor build-windows-editor/tests.log \
    ./scripts/build-windows.sh --tests build-windows-editor || status=1

echo "=== fuzzing harnesses"
run_fuzzers "${TAVRIX_FUZZ_BUILD:-build-fuzz}/check.log" || status=1

echo "=== summary"
for name in "${retried[@]}"; do echo "passed only when run again: ${name}"; done
for name in "${skipped[@]}"; do echo "skipped: ${name}"; done
for name in "${failed[@]}"; do echo "failed: ${name}"; done
for what in "${problems[@]}"; do echo "failed: ${what}"; done
for suite in "${suites[@]}"; do echo "${suite}"; done
echo "${passed_total} passed, ${failed_total} failed, ${skipped_total} skipped"
exit $status
