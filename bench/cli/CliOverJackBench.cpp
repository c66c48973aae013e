// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// tavrix-q7-cli's device commands against the least a JACK program needs for the same exchange
// (tavrix-q7-minimal-exchange), each run as a whole process against the simulator over the
// same JACK server, the two taking turns in every round. Reported per command: min, median and
// max of both in milliseconds and the ratio of the medians (cli / minimal).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchJackServer.h"
#include "model/ResetPara.h"
#include "presets/PresetFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

// Times whole child processes, from just before the spawn until the exit is collected, so program
// start and connecting to JACK count as well as the exchange. Each benchmark hands its arguments
// to Compare, which runs both programs through TimedRun in each iteration and turns the samples
// into counters. The benchmarks share one rig, built on first use, so the same simulator process
// serves them one after another.
extern char** environ;

namespace tavrix::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Being even, it gives each program the first turn equally often: 20 of 40 rounds.
constexpr int kRounds = 40;

// Runs the program with its output thrown away and its errors in errors; its wall time in ms,
// or nothing when it failed.
std::optional<double> TimedRun(const std::vector<std::string>& command, const std::string& errors) {
    // Owns writable copies, as argv takes char* and not const char*. The pointers stay valid while
    // words grows, since moving a vector keeps its buffer.
    std::vector<std::vector<char>> words;
    std::vector<char*> argv;
    for (const std::string& word : command) {
        words.emplace_back(word.c_str(), word.c_str() + word.size() + 1);
        argv.push_back(words.back().data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Truncated for each run, so that LastLine finds only what the latest program wrote.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const auto start = Clock::now();
    pid_t pid = -1;
    // argv[0] must be a path, as posix_spawn does not search PATH. Passing environ hands on the
    // variables the rig has set.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn leaves no child to wait for.
    if (spawned != 0) return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return ms;
}

std::string LastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::string last;
    while (std::getline(in, line)) last = line;
    return last;
}

// Needs at least one sample. Takes a copy, so sorting leaves the caller's order alone. The median
// of 40 samples is the one at index 20, the upper of the two in the middle.
void Report(benchmark::State& state, const char* name, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    state.counters[std::string(name) + "_min_ms"] = samples.front();
    state.counters[std::string(name) + "_median_ms"] = samples[samples.size() / 2];
    state.counters[std::string(name) + "_max_ms"] = samples.back();
}

// Picks the same element as Report, so the ratio agrees with the medians shown.
double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The server, the simulator and the preset files for the whole run.
struct Rig {
    Rig() : server("tvx-clibench") {
        // Set before the simulator starts; TimedRun passes it to both programs too.
        setenv("TAVRIX_Q7_USB", "present", 1);
        simulator.emplace(TAVRIX_SIMULATOR_PROGRAM, std::vector<std::string>{"--midi", "jack"});
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        while (!simulator->HasLineContaining("ports \"Tavrix-Q7\" open") &&
               Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Asked once more because the loop also ends when the deadline passes.
        ready = simulator->HasLineContaining("ports \"Tavrix-Q7\" open");
        ParaTable table;
        ResetParaTable(table);
        SaveParaToFile(preset, table);
    }

    // Members are destroyed in reverse order, so the simulator goes before the server it is
    // connected to. The paths below are built from folder and must follow it.
    BenchJackServer server;
    std::optional<testing::ChildProcess> simulator;
    testing::TemporaryFolder folder;
    const std::string preset = folder / "factory.cus";
    const std::string pulled = folder / "pulled.cus";
    const std::string errors = folder / "errors.txt";
    bool ready = false;
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void Compare(benchmark::State& state, const std::vector<std::string>& cliArguments,
             const std::string& exchange) {
    Rig& rig = TheRig();
    // Checked in each benchmark, since the rig is built once and a failed start is not tried
    // again.
    if (!rig.ready) {
        state.SkipWithError("the simulator did not open its ports");
        return;
    }
    std::vector<std::string> cli = {TAVRIX_CLI_PROGRAM, "--midi", "jack"};
    cli.insert(cli.end(), cliArguments.begin(), cliArguments.end());
    const std::vector<std::string> minimal = {TAVRIX_MINIMAL_EXCHANGE_PROGRAM, exchange};
    std::vector<double> cliMs;
    std::vector<double> minimalMs;
    for (auto _ : state) {
        // Turns alternate in which of the two goes first.
        const bool minimalFirst = cliMs.size() % 2 == 0;
        const auto& firstCommand = minimalFirst ? minimal : cli;
        const auto& secondCommand = minimalFirst ? cli : minimal;
        const std::optional<double> first = TimedRun(firstCommand, rig.errors);
        // Not run after a failed first one: it would overwrite the errors that LastLine reads
        // below.
        const std::optional<double> second =
            first ? TimedRun(secondCommand, rig.errors) : std::nullopt;
        if (!first || !second) {
            const std::string failed = (first ? secondCommand : firstCommand).front();
            const std::string message = failed + " failed: " + LastLine(rig.errors);
            state.SkipWithError(message.c_str());
            return;
        }
        // Sorts the times back by program. In round 0 minimal goes first, so its time is in first
        // and cli's is in second.
        cliMs.push_back(minimalFirst ? *second : *first);
        minimalMs.push_back(minimalFirst ? *first : *second);
        // The library's own time column thus shows the cli alone; it expects seconds, so 25 ms
        // goes in as 0.025.
        state.SetIterationTime(cliMs.back() / 1000.0);
    }
    Report(state, "cli", cliMs);
    Report(state, "minimal", minimalMs);
    state.counters["ratio"] = Median(cliMs) / Median(minimalMs);
}

void BM_Identify(benchmark::State& state) {
    Compare(state, {"identify"}, "identify");
}
void BM_Pull(benchmark::State& state) {
    Compare(state, {"pull", TheRig().pulled}, "pull");
}
void BM_Push(benchmark::State& state) {
    // The preset holds the table ResetParaTable fills, which the minimal program sends too.
    Compare(state, {"push", TheRig().preset}, "push");
}
void BM_PushVerify(benchmark::State& state) {
    Compare(state, {"push", TheRig().preset, "--verify"}, "push-verify");
}
// The minimal program answers reset with the same exchange as push.
void BM_ResetYes(benchmark::State& state) {
    Compare(state, {"reset", "--yes"}, "reset");
}

// The fixed count keeps the library from choosing its own; manual time makes it use what Compare
// sets.
BENCHMARK(BM_Identify)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pull)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Push)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushVerify)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResetYes)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrix::bench

BENCHMARK_MAIN();
