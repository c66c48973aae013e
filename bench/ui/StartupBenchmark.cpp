// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// Start-up of the editor against a bare Qt window like its own: each iteration starts a probe
// as a new process and measures from just before the spawn to the moment its window is shown
// (first expose painted and flushed, see WindowShownProbe), and the process's peak resident
// set at that moment. Besides the mean (the benchmark's time), every benchmark reports the median,
// minimum and maximum of its runs. The editor's benchmarks alternate its runs with those of a
// reference (the window with one label; for JACK also the editor on the virtual system) and
// report both and their ratios (x_label_time, x_label_rss, x_label_cpu for the processor time,
// which a busy machine moves least; x_virtual_* for JACK against virtual), and the ratio to the
// bare window's medians.
//
// The probes run as copies in a temporary folder, which is the
// editor's program folder: the first run creates System.ini and customer.cus there, the later ones
// load them, as every start after the first does. QT_QPA_PLATFORM defaults to offscreen; set
// DISPLAY and QT_QPA_PLATFORM=xcb to measure on an X server (measure-startup.sh does both). The
// JACK run uses the JACK server that answers, or starts one of its own; it is skipped when none
// answers.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchJackServer.h"
#include "midi/driver/MidiDriverFactory.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr int kProbeTimeoutMs = 20'000;
constexpr int kRuns = 20;

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

struct ProbeRun {
    double seconds;
    double peakRssMiB;
    double cpuMs;  // processor time of the probe up to its first paint
};

// The probe's report, "shown-at peak-KiB cpu-ns": the last line that holds three numbers (Qt
// may warn before it).
bool ParseReport(const std::vector<std::string>& lines, long long& shownAt, long& peakKiB,
                 long long& cpuNs) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (std::sscanf(line->c_str(), "%lld %ld %lld", &shownAt, &peakKiB, &cpuNs) == 3)
            return peakKiB > 0;
    }
    return false;
}

// Starts the probe, reads the time its window was shown and waits for it to end. One that
// takes too long (stuck in a modal error box, for one) is stopped.
ProbeRun RunProbe(const std::string& executable) {
    const long long start = MonotonicNanoseconds();
    tavrix::testing::ChildProcess probe(executable, {});
    const int status = probe.WaitForExit(kProbeTimeoutMs);
    long long shownAt = 0;
    long peakKiB = 0;
    long long cpuNs = 0;
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !ParseReport(probe.Lines(), shownAt, peakKiB, cpuNs)) {
        throw std::runtime_error(executable + " did not report its window shown:\n" +
                                 probe.Output());
    }
    return {static_cast<double>(shownAt - start) / 1e9, static_cast<double>(peakKiB) / 1024.0,
            static_cast<double>(cpuNs) / 1e6};
}

class ProbeFolder {
  public:
    ProbeFolder() {
        for (const char* probe : {TAVRIX_EDITOR_PROBE, TAVRIX_BARE_PROBE, TAVRIX_LABEL_PROBE}) {
            std::filesystem::copy_file(probe, Executable(probe));
        }
    }
    std::string Executable(const char* original) const {
        return temporary_ / std::filesystem::path(original).filename().string();
    }

  private:
    tavrix::testing::TemporaryFolder temporary_;
};

const ProbeFolder& Probes() {
    static const ProbeFolder folder;
    return folder;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Medians {
    double ms;
    double rssMiB;
};

// The bare window's medians, kept for the editor's benchmarks that run after it.
std::map<std::string, Medians>& BaselineMedians() {
    static std::map<std::string, Medians> medians;
    return medians;
}

// The runs of one probe: wall time to the shown window, peak resident set and processor time.
struct Runs {
    std::vector<double> ms;
    std::vector<double> rssMiB;
    std::vector<double> cpuMs;

    void Add(const ProbeRun& run) {
        ms.push_back(run.seconds * 1e3);
        rssMiB.push_back(run.peakRssMiB);
        cpuMs.push_back(run.cpuMs);
    }
};

void ReportSpread(benchmark::State& state, const std::string& prefix, const Runs& runs) {
    const std::vector<double>& ms = runs.ms;
    const std::vector<double>& rssMiB = runs.rssMiB;
    state.counters[prefix + "median_ms"] = Median(ms);
    state.counters[prefix + "min_ms"] = *std::min_element(ms.begin(), ms.end());
    state.counters[prefix + "max_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters[prefix + "rss_median_MiB"] = Median(rssMiB);
    state.counters[prefix + "rss_min_MiB"] = *std::min_element(rssMiB.begin(), rssMiB.end());
    state.counters[prefix + "rss_max_MiB"] = *std::max_element(rssMiB.begin(), rssMiB.end());
    state.counters[prefix + "cpu_median_ms"] = Median(runs.cpuMs);
}

void ReportAgainstBare(benchmark::State& state, const std::vector<double>& ms,
                       const std::vector<double>& rssMiB) {
    const auto baseline = BaselineMedians().find("bare");
    if (baseline == BaselineMedians().end()) return;
    state.counters["x_bare_time"] = Median(ms) / baseline->second.ms;
    state.counters["x_bare_rss"] = Median(rssMiB) / baseline->second.rssMiB;
}

void SelectMidiBackend(const char* midiBackend) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (midiBackend != nullptr) setenv("TAVRIX_Q7_MIDI", midiBackend, 1);
}

// Runs the probe once unmeasured (it creates the program folder's files), then once an
// iteration. midiBackend names TAVRIX_Q7_MIDI for the probe, or nullptr to leave it unset.
void MeasureStartup(benchmark::State& state, const char* probe, const char* midiBackend,
                    const char* baselineName) {
    SelectMidiBackend(midiBackend);
    const std::string executable = Probes().Executable(probe);
    Runs runs;
    try {
        RunProbe(executable);
        for ([[maybe_unused]] auto _ : state) {
            const ProbeRun run = RunProbe(executable);
            state.SetIterationTime(run.seconds);
            runs.Add(run);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    unsetenv("TAVRIX_Q7_MIDI");
    if (runs.ms.empty()) return;
    if (baselineName != nullptr) {
        BaselineMedians()[baselineName] = {Median(runs.ms), Median(runs.rssMiB)};
    }
    ReportSpread(state, "", runs);
    ReportAgainstBare(state, runs.ms, runs.rssMiB);
}

// A probe and the MIDI system it is started on (TAVRIX_Q7_MIDI; nullptr leaves it unset).
struct Probe {
    std::string executable;
    const char* midiBackend;
};

ProbeRun RunProbeOn(const Probe& probe) {
    if (probe.midiBackend != nullptr) {
        setenv("TAVRIX_Q7_MIDI", probe.midiBackend, 1);
    } else {
        unsetenv("TAVRIX_Q7_MIDI");
    }
    return RunProbe(probe.executable);
}

// The measured probe against a reference: the two alternate run by run, so a change in the
// machine's load moves both alike; the iteration time is the measured one's. Reports both
// spreads (the reference's with the prefix "<referenceName>_") and the ratios of the medians
// (x_<referenceName>_time, _cpu for the processor time, which a busy machine moves least, and
// _rss).
void MeasureAlternating(benchmark::State& state, const Probe& measured, const Probe& reference,
                        const std::string& referenceName) {
    SelectMidiBackend(nullptr);
    Runs measuredRuns;
    Runs referenceRuns;
    try {
        RunProbeOn(measured);
        RunProbeOn(reference);
        for ([[maybe_unused]] auto _ : state) {
            referenceRuns.Add(RunProbeOn(reference));
            const ProbeRun run = RunProbeOn(measured);
            state.SetIterationTime(run.seconds);
            measuredRuns.Add(run);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    unsetenv("TAVRIX_Q7_MIDI");
    if (measuredRuns.ms.empty()) return;
    ReportSpread(state, "", measuredRuns);
    ReportSpread(state, referenceName + "_", referenceRuns);
    const std::string ratio = "x_" + referenceName + "_";
    state.counters[ratio + "time"] = Median(measuredRuns.ms) / Median(referenceRuns.ms);
    state.counters[ratio + "cpu"] = Median(measuredRuns.cpuMs) / Median(referenceRuns.cpuMs);
    state.counters[ratio + "rss"] = Median(measuredRuns.rssMiB) / Median(referenceRuns.rssMiB);
    ReportAgainstBare(state, measuredRuns.ms, measuredRuns.rssMiB);
}

// The editor on a MIDI system.
Probe Editor(const char* midiBackend) {
    return {Probes().Executable(TAVRIX_EDITOR_PROBE), midiBackend};
}

// The window with one label, the fair baseline: any window that shows text pays the font
// set-up.
Probe LabelWindow() {
    return {Probes().Executable(TAVRIX_LABEL_PROBE), nullptr};
}

bool SkipWithoutJack(benchmark::State& state) {
    if (tavrix::midi::JackServerAnswers()) return false;
    for ([[maybe_unused]] auto _ : state) break;
    state.SkipWithError("no JACK server answers");
    return true;
}

void BM_BareWindowStartup(benchmark::State& state) {
    MeasureStartup(state, TAVRIX_BARE_PROBE, nullptr, "bare");
}
void BM_BareWindowWithLabelStartup(benchmark::State& state) {
    MeasureStartup(state, TAVRIX_LABEL_PROBE, nullptr, nullptr);
}
void BM_EditorStartupVirtualMidi(benchmark::State& state) {
    MeasureAlternating(state, Editor("virtual"), LabelWindow(), "label");
}
void BM_EditorStartupJack(benchmark::State& state) {
    if (!SkipWithoutJack(state)) MeasureAlternating(state, Editor("jack"), LabelWindow(), "label");
}
// What JACK adds to the start: the editor on JACK against the editor on the virtual system.
void BM_EditorStartupJackAgainstVirtual(benchmark::State& state) {
    if (!SkipWithoutJack(state)) {
        MeasureAlternating(state, Editor("jack"), Editor("virtual"), "virtual");
    }
}

#define TAVRIX_STARTUP_BENCHMARK(function) \
    BENCHMARK(function)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns)

TAVRIX_STARTUP_BENCHMARK(BM_BareWindowStartup);
TAVRIX_STARTUP_BENCHMARK(BM_BareWindowWithLabelStartup);
TAVRIX_STARTUP_BENCHMARK(BM_EditorStartupVirtualMidi);
TAVRIX_STARTUP_BENCHMARK(BM_EditorStartupJack);
TAVRIX_STARTUP_BENCHMARK(BM_EditorStartupJackAgainstVirtual);

}  // namespace

int main(int argc, char* argv[]) {
    const tavrix::bench::BenchJackServer server("tvx-startup-bench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
