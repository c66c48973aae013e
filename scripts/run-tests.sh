#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The gates of the project, in order: the sources are formatted as .clang-format says; the
# editor builds three times without a warning (warnings are errors) and runs the whole test
# suite each time: a normal build, one under AddressSanitizer + UndefinedBehaviorSanitizer and
# one under ThreadSanitizer (the layers that are free of Qt); the Qt-free core is cross-built
# for Windows and its tests run under Wine; clang-tidy finds nothing in the program's sources;
# every fuzzing harness runs for a few seconds under ASan + UBSan (scripts/fuzz.sh --check).
# The script fails if any gate fails and ends with one line that totals the tests over the
# three Linux builds.
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test || exit 1

jobs=$(nproc)
status=0
passed_total=0
failed_total=0
retried=()
failed=()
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

# Names of the tests whose first run failed: CTest numbers the first runs ("12/340 Test #5: Name
# ....***Failed"), not the repeated ones.
first_run_failures() {
    sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) \.*\*\*\*.*/\1/p' "$1"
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
    local total first=() still=() name
    total=$(tests_run "$log")
    if [ -z "$total" ]; then
        problems+=("${dir}: the tests did not run")
        return 1
    fi
    mapfile -t first < <(first_run_failures "$log")
    mapfile -t still < <(failed_names "$log")
    for name in "${first[@]}"; do
        printf '%s\n' "${still[@]}" | grep -qxF -- "$name" || retried+=("${dir}: ${name}")
    done
    for name in "${still[@]}"; do failed+=("${dir}: ${name}"); done
    passed_total=$((passed_total + total - ${#still[@]}))
    failed_total=$((failed_total + ${#still[@]}))
    [ ${#still[@]} -eq 0 ]
}

run_suite() {
    local dir=$1
    shift
    echo "=== ${dir}: configure and build"
    mkdir -p "$dir"
    if ! cmake -S . -B "$dir" -G Ninja -DTAVRIX_WERROR=ON "$@" >"$dir/configure.log" 2>&1; then
        cat "$dir/configure.log"
        problems+=("${dir}: configuring failed")
        return 1
    fi
    if ! cmake --build "$dir" -j "$jobs"; then
        problems+=("${dir}: the build failed")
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

check_format || { status=1; problems+=("clang-format: the sources are not formatted"); }
echo "=== license headers"
scripts/check-spdx.sh || { status=1; problems+=("license headers: the files above lack one"); }

# The tests and benchmarks are asked for explicitly: a build folder configured by
# run-editor.sh before the test packages were installed has them switched off.
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIX_BUILD_UI=ON -DBUILD_TESTING=ON \
    -DTAVRIX_BUILD_BENCHMARKS=ON || status=1
if [ -f build/compile_commands.json ]; then
    check_tidy build || { status=1; problems+=("clang-tidy: findings in the sources"); }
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
./scripts/windows-core-tests.sh build-windows ||
    { status=1; problems+=("Windows core: a build or a test failed"); }

echo "=== fuzzing harnesses"
./scripts/fuzz.sh --check || { status=1; problems+=("fuzzing: a harness failed"); }

echo "=== summary"
for name in "${retried[@]}"; do echo "passed only when run again: ${name}"; done
for name in "${failed[@]}"; do echo "failed: ${name}"; done
for problem in "${problems[@]}"; do echo "${problem}"; done
echo "${passed_total} passed, ${failed_total} failed"
exit $status
