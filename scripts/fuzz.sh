#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Builds the libFuzzer harnesses of fuzz/ (clang, every library with ASan and UBSan) in
# build-fuzz (or $TAVRIX_FUZZ_BUILD) and runs them.
#
#   scripts/fuzz.sh --check                 every harness at once for a few seconds: a crash or
#                                           a broken property fails the run (the test command)
#   scripts/fuzz.sh [--seconds N] [--runs N] [--jobs J] [HARNESS...]
#                                           each harness in turn, J processes in parallel (2 by
#                                           default), until N seconds have passed or each
#                                           process has run N inputs (default: 10 minutes)
#
# Every harness starts from its seed corpus, fuzz/corpus/HARNESS, and grows a corpus of its own
# in build-fuzz/corpus/HARNESS. A crash is kept as a file in build-fuzz/crashes/HARNESS/;
# replay it with build-fuzz/fuzz/HARNESS FILE. Once the fault is mended, the input goes into
# fuzz/corpus/HARNESS, so that every later run replays it, and the fault gets a unit test.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/environment.sh

build=${TAVRIX_FUZZ_BUILD:-build-fuzz}
check_seconds=5
mode=long
seconds=600
runs=
jobs=2
harnesses=()
while [ $# -gt 0 ]; do
    case $1 in
        --check) mode=check ;;
        --seconds) seconds=$2; shift ;;
        --runs) runs=$2; shift ;;
        --jobs) jobs=$2; shift ;;
        -h|--help) sed -n '2,16s/^# \{0,1\}//p' "$0"; exit 0 ;;
        -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
        *) harnesses+=("$1") ;;
    esac
    shift
done

echo "=== fuzz: configure and build the harnesses"
mkdir -p "$build"
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRIX_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DTAVRIX_BUILD_UI=OFF \
    -DTAVRIX_WITH_ALSA_JACK=OFF -DTAVRIX_WITH_UDEV=OFF -DTAVRIX_BUILD_BENCHMARKS=OFF \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzzers -j "$(nproc)" || exit 1
[ ${#harnesses[@]} -gt 0 ] || mapfile -t harnesses <"$build/fuzzers.txt"

# The harnesses that need files write them here; a memory file system when there is one. Each
# harness process removes its own folder when it ends.
scratch=$build/scratch
[ -w /dev/shm ] && scratch=/dev/shm/tavrix-fuzz-$(id -u)
mkdir -p "$scratch"
export TMPDIR=$scratch

# Longest input of the harnesses whose work grows with the input and whose faults show in
# short ones (a few messages, a settings file of a few lines); the others take libFuzzer's
# default, or their longest seed.
declare -A max_len=([SysExReceiverFuzzer]=256 [SettingsFileFuzzer]=512)

# The inputs run by the processes whose logs are given: the count of the final statistics, or
# of the last status line ("#N ...") of a process that did not finish.
executions() {
    local total=0 log count
    for log in "$@"; do
        count=$(grep -ao 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$')
        [ -n "$count" ] || count=$(grep -ao '^#[0-9][0-9]*' "$log" | tail -n 1 | tr -d '#')
        total=$((total + ${count:-0}))
    done
    echo "$total"
}

# run HARNESS LOGDIR FLAGS...: one harness over its seeds and its own corpus.
run() {
    local name=$1 logs=$2
    shift 2
    local length=()
    [ -n "${max_len[$name]:-}" ] && length=(-max_len="${max_len[$name]}")
    mkdir -p "$build/corpus/$name" "$build/crashes/$name" "$logs"
    (cd "$logs" && "$OLDPWD/$build/fuzz/$name" -artifact_prefix="$OLDPWD/$build/crashes/$name/" \
        -print_final_stats=1 "${length[@]}" "$@" "$OLDPWD/$build/corpus/$name" \
        "$OLDPWD/fuzz/corpus/$name")
}

status=0
if [ $mode = check ]; then
    echo "=== fuzz: ${#harnesses[@]} harnesses, ${check_seconds} s each, at once"
    pids=()
    for name in "${harnesses[@]}"; do
        run "$name" "$build/logs/$name" -max_total_time=$check_seconds \
            >"$build/logs-$name.txt" 2>&1 &
        pids+=($!)
    done
    for i in "${!harnesses[@]}"; do
        name=${harnesses[$i]}
        if wait "${pids[$i]}"; then
            echo "=== fuzz: $name: $(executions "$build/logs-$name.txt") inputs, no crash"
        else
            status=1
            echo "=== fuzz: $name FAILED: $build/logs-$name.txt"
            grep -a -E 'ERROR|property broken|SUMMARY|Test unit written' "$build/logs-$name.txt"
        fi
    done
else
    limit=(-max_total_time="$seconds")
    [ -n "$runs" ] && limit=(-runs="$runs")
    for name in "${harnesses[@]}"; do
        logs=$build/logs/$name
        rm -rf "$logs"
        echo "=== fuzz: $name, $jobs processes, ${limit[*]}"
        run "$name" "$logs" -jobs="$jobs" -workers="$jobs" "${limit[@]}" >/dev/null 2>&1
        crashes=$(find "$build/crashes/$name" -type f | wc -l)
        echo "=== fuzz: $name: $(executions "$logs"/fuzz-*.log) inputs, $crashes crash file(s)" \
             "in $build/crashes/$name"
        [ "$crashes" -eq 0 ] || status=1
    done
fi
exit $status
