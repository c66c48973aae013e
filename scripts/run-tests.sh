#!/usr/bin/env bash
# Builds the editor and runs the whole test suite three times: a normal build, one under
# AddressSanitizer + UndefinedBehaviorSanitizer and one under ThreadSanitizer (the layers that
# are free of Qt), then the Qt-free core for Windows under Wine. Every run ends with CTest's
# summary. Then every fuzzing harness runs for a few seconds under ASan + UBSan
# (scripts/fuzz.sh --check). The script fails if any run fails.
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test || exit 1

jobs=$(nproc)
status=0

run_suite() {
    local dir=$1
    shift
    echo "=== ${dir}: configure and build"
    mkdir -p "$dir"
    cmake -S . -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1 ||
        { cat "$dir/configure.log"; return 1; }
    cmake --build "$dir" -j "$jobs" || return 1
    echo "=== ${dir}: tests"
    # The tests over a real JACK server share the machine with a real-time server and its
    # clients; a test that fails is run once more before it counts as failed.
    (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2)
}

# The tests and benchmarks are asked for explicitly: a build folder configured by
# run-editor.sh before the test packages were installed has them switched off.
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIX_BUILD_UI=ON -DBUILD_TESTING=ON \
    -DTAVRIX_BUILD_BENCHMARKS=ON || status=1
# The sanitizer builds compile their sources in batches (a unity build), which halves their
# compile time; the normal build keeps one file a unit, so that every file stays complete
# on its own.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVRIX_SANITIZE=address -DTAVRIX_BUILD_UI=ON \
    -DBUILD_TESTING=ON -DTAVRIX_BUILD_BENCHMARKS=OFF "${unity[@]}" || status=1
run_suite build-tsan -DCMAKE_BUILD_TYPE=Debug -DTAVRIX_SANITIZE=thread -DTAVRIX_BUILD_UI=OFF \
    -DBUILD_TESTING=ON -DTAVRIX_BUILD_BENCHMARKS=OFF "${unity[@]}" || status=1
# The Qt-free core cross-built for Windows, its tests under Wine.
./scripts/windows-core-tests.sh build-windows || status=1

./scripts/fuzz.sh --check || status=1

if [ $status -ne 0 ]; then echo "=== at least one test run failed"; fi
exit $status
