// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// Round trips between the editor and the simulator over JACK, against what the same bytes need
// on a DIN MIDI cable and against the JACK period:
// - SYNC TO FW: from the click (answered Yes) to the acknowledgement seen by the editor (FwAck).
// - A pad's note: from the command typed into the simulator to the note's arrival at a
//   synthesizer port, once through the editor's thru and once over a direct JACK connection
//   between the simulator and the synthesizer.
// - A re-plug: the simulator stopped and started again, from the moment its first port appears
//   on the server to "Connect" in the window, against the identity exchange on the connected
//   device that it ends with; on JACK, and on ALSA in the test machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/EditorComposition.h"
#include "bench/BenchJackServer.h"
#include "bench/midi/LatencySamples.h"
#include "device/DeviceConnection.h"
#include "device/PortChangeDebounce.h"
#include "midi/alsa/AlsaMidiDriver.h"
#include "tests/e2e/EditorOnJack.h"
#include "tests/e2e/SynthesizerPeer.h"
#include "tests/support/ChildProcess.h"

namespace tavrix::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using midi::LatencySamples;
using testing::ChildProcess;

constexpr int kPatienceMs = 15000;
// DIN MIDI: 31,250 baud, 10 bits a byte.
constexpr double kDinByteMs = 0.32;
constexpr double kDumpBytes = 47;
constexpr double kAcknowledgementBytes = 6;

// Says Yes to every question; the success boxes just close.
class YesServices final : public ToolkitServices {
  public:
    void ShowInformation(const std::string&) override { ++informationBoxes; }
    bool AskYesNo(const std::string&) override { return true; }
    UnsavedWorkAnswer AskAboutUnsavedWork(const std::string&) override {
        return UnsavedWorkAnswer::Discard;
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
    std::optional<std::string> ChooseFileToSave(const std::string&) override {
        return std::nullopt;
    }
    int informationBoxes = 0;
    std::vector<std::string> errors;
};

// The simulator and the synthesizer peer, and the editor when the path goes through it.
class Rig {
  public:
    explicit Rig(bool withEditor) {
        peer.emplace();
        simulator.emplace(TAVRIX_SIMULATOR_PROGRAM, std::vector<std::string>{"--midi", "jack"});
        ready = QTest::qWaitFor([&] { return peer->PortsMatching("^Tavrix-Q7:").size() == 2; },
                                kPatienceMs);
        if (!ready || !withEditor) return;
        editor.emplace(services, EditorOnJack(folder));
        ready = QTest::qWaitFor(
            [&] { return editor->Window().Child<QLabel>("LbConnect").text() == "Connect"; },
            kPatienceMs);
    }
    ~Rig() {
        editor.reset();
        simulator.reset();
        peer.reset();
    }

    double PeriodMs() const {
        return 1000.0 * jack_get_buffer_size(peer->Client()) / jack_get_sample_rate(peer->Client());
    }

    QTemporaryDir folder;
    YesServices services;
    std::optional<SynthesizerPeer> peer;
    std::optional<ChildProcess> simulator;
    std::optional<EditorComposition> editor;
    bool ready = false;
};

void ReportPeriodAndWire(benchmark::State& state, const Rig& rig, double wireMs) {
    state.counters["jack_period_us"] = rig.PeriodMs() * 1000.0;
    state.counters["din_wire_us"] = wireMs * 1000.0;
}

void BM_SyncToFwRoundTrip(benchmark::State& state) {
    Rig rig(true);
    if (!rig.ready) {
        state.SkipWithError("the editor did not connect to the simulator");
        return;
    }
    TForm1& window = rig.editor->Window();
    QTimer& watcher = window.Child<QTimer>("TimerSyncFW");
    const LinkState& link = rig.editor->Link()->Link();
    LatencySamples samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        QTest::mouseClick(&window.Child<QWidget>("BtnSyncFw"), Qt::LeftButton);
        // FwAck is set on the MIDI thread; the window's event loop is not needed for it.
        while (!link.FwAck.load()) {
            if (Clock::now() - start > std::chrono::milliseconds(kPatienceMs)) {
                state.SkipWithError("no acknowledgement");
                return;
            }
        }
        const auto elapsed = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        samples.Add(elapsed);
        // Let the watcher report and stop before the next command.
        if (!QTest::qWaitFor([&] { return !watcher.isActive() && !link.FwAck.load(); },
                             kPatienceMs)) {
            state.SkipWithError("the watcher did not report");
            return;
        }
    }
    samples.Report(state);
    ReportPeriodAndWire(state, rig, (kDumpBytes + kAcknowledgementBytes) * kDinByteMs);
}

// Types "pad A3 100" and waits for its note on at the synthesizer port: the latency is taken
// from the typing to the JACK cycle that delivered the note.
void MeasurePadNote(benchmark::State& state, Rig& rig) {
    LatencySamples samples;
    std::size_t seen = rig.peer->Received().size();
    for (auto _ : state) {
        const jack_time_t typed = jack_get_time();
        rig.simulator->Type("pad A3 100");
        if (!QTest::qWaitFor([&] { return rig.peer->Received().size() >= seen + 2; },
                             kPatienceMs)) {
            state.SkipWithError(
                "the note did not arrive (a JACK client was dropped, or the "
                "simulator stopped)");
            return;
        }
        const auto events = rig.peer->Received();
        const jack_time_t arrived = events[seen].arrival;
        seen = events.size();
        const auto elapsed = std::chrono::microseconds(arrived > typed ? arrived - typed : 0);
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        samples.Add(elapsed);
    }
    samples.Report(state);
    ReportPeriodAndWire(state, rig, 3 * kDinByteMs);
}

void BM_PadNoteThroughTheEditor(benchmark::State& state) {
    Rig rig(true);
    if (!rig.ready) {
        state.SkipWithError("the editor did not connect to the simulator");
        return;
    }
    MeasurePadNote(state, rig);
}

void BM_PadNoteDirect(benchmark::State& state) {
    Rig rig(false);
    const auto outputs = rig.peer->PortsMatching("^Tavrix-Q7:", JackPortIsOutput);
    if (!rig.ready || outputs.size() != 1 || !rig.peer->ConnectFrom(outputs.front())) {
        state.SkipWithError("cannot connect the simulator to the synthesizer");
        return;
    }
    // A new connection carries events from a later cycle on: wait for a first note.
    const bool carrying = QTest::qWaitFor(
        [&] {
            rig.simulator->Type("pad A3 100");
            return QTest::qWaitFor([&] { return !rig.peer->Received().empty(); }, 200);
        },
        kPatienceMs);
    if (!carrying) {
        state.SkipWithError("the direct connection carries nothing");
        return;
    }
    QTest::qWait(200);
    MeasurePadNote(state, rig);
}

// The first moment the simulator's ports are there, as a client polling every 0.2 ms sees them,
// on a thread of its own so that the window's event loop keeps running.
class PortAppearance {
  public:
    explicit PortAppearance(const std::function<bool()>& listed)
        : thread_([this, &listed] {
              while (!stop_.load()) {
                  if (listed()) {
                      seen_.store(Clock::now().time_since_epoch().count());
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          }) {}
    ~PortAppearance() {
        stop_.store(true);
        thread_.join();
    }
    std::optional<Clock::time_point> Seen() const {
        const auto ticks = seen_.load();
        if (ticks == 0) return std::nullopt;
        return Clock::time_point(Clock::duration(ticks));
    }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<Clock::rep> seen_{0};
    std::thread thread_;
};

// Handles the window's events until done() holds, looking every 0.1 ms; false after the
// patience.
bool PollOnWindowThread(const std::function<bool()>& done) {
    const auto start = Clock::now();
    while (!done()) {
        if (Clock::now() - start > std::chrono::milliseconds(kPatienceMs)) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// The identity exchange on the connected device, the part of a re-plug that the device's
// answer takes: the editor asks as its identity poll does, the simulator answers, and the
// editor takes the reply.
std::optional<Clock::duration> IdentityExchange(benchmark::State& state,
                                                DeviceConnection& connection) {
    // Once the re-plug's rediscovery has ended, with no reply left from before.
    QTest::qWait(static_cast<int>(2 * PortChangeDebounce::kSettle.count()));
    connection.AcceptIdentityReply();
    const auto start = Clock::now();
    connection.Timer3Timer();
    if (!PollOnWindowThread([&] { return connection.AcceptIdentityReply(); })) {
        state.SkipWithError("the device did not answer the identity request");
        return std::nullopt;
    }
    return Clock::now() - start;
}

// The simulator stopped and started again, from the moment its ports are listed to "Connect"
// in the window. listed may be called on another thread.
std::optional<Clock::duration> Replug(benchmark::State& state,
                                      std::optional<ChildProcess>& simulator,
                                      const std::vector<std::string>& arguments,
                                      const QLabel& connect, const std::function<bool()>& listed) {
    simulator.reset();
    if (!QTest::qWaitFor([&] { return connect.text() == "Disconnect"; }, kPatienceMs) ||
        !QTest::qWaitFor([&] { return !listed(); }, kPatienceMs)) {
        state.SkipWithError("the editor did not see the simulator go");
        return std::nullopt;
    }
    std::optional<Clock::time_point> appeared;
    {
        PortAppearance watch(listed);
        simulator.emplace(TAVRIX_SIMULATOR_PROGRAM, arguments);
        if (!PollOnWindowThread([&] { return connect.text() == "Connect"; })) {
            state.SkipWithError("the editor did not connect again");
            return std::nullopt;
        }
        appeared = watch.Seen();
    }
    const auto connected = Clock::now();
    if (!appeared) {
        state.SkipWithError("the simulator's port was not seen");
        return std::nullopt;
    }
    return connected - *appeared;
}

// Re-plugs against the identity exchange on the connected device, in turn: a change of the
// machine's load moves both alike. The iteration time is the re-plug's; the counters give both
// in milliseconds and the ratio of their medians.
void MeasureReplugs(benchmark::State& state, std::optional<ChildProcess>& simulator,
                    const std::vector<std::string>& arguments, EditorComposition& editor,
                    const std::function<bool()>& listed) {
    const QLabel& connect = editor.Window().Child<QLabel>("LbConnect");
    DeviceConnection& connection = editor.Link()->Connection();
    LatencySamples replugs;
    LatencySamples exchanges;
    for (auto _ : state) {
        const std::optional<Clock::duration> exchange = IdentityExchange(state, connection);
        if (!exchange) return;
        const std::optional<Clock::duration> replug =
            Replug(state, simulator, arguments, connect, listed);
        if (!replug) return;
        state.SetIterationTime(std::chrono::duration<double>(*replug).count());
        replugs.Add(*replug);
        exchanges.Add(*exchange);
    }
    constexpr double kMsPerUs = 1e-3;
    state.counters["replug_median_ms"] = replugs.Median() * kMsPerUs;
    state.counters["replug_mean_ms"] = replugs.Mean() * kMsPerUs;
    state.counters["identity_median_ms"] = exchanges.Median() * kMsPerUs;
    state.counters["identity_mean_ms"] = exchanges.Mean() * kMsPerUs;
    state.counters["ratio_median"] = replugs.Median() / exchanges.Median();
}

void BM_ReplugToConnect(benchmark::State& state) {
    Rig rig(true);
    if (!rig.ready) {
        state.SkipWithError("the editor did not connect to the simulator");
        return;
    }
    MeasureReplugs(state, rig.simulator, {"--midi", "jack"}, *rig.editor,
                   [&peer = *rig.peer] { return !peer.PortsMatching("^Tavrix-Q7:").empty(); });
}

// The same over a real ALSA sequencer, which only the test machine has:
//   tests/alsa-vm/run-in-vm.sh build/bench/e2e/e2e_bench --benchmark_filter=OnAlsa
void BM_ReplugToConnectOnAlsa(benchmark::State& state) {
    if (access("/dev/snd/seq", F_OK) != 0) {
        state.SkipWithError("no ALSA sequencer here: run it in the test machine");
        return;
    }
    midi::AlsaMidiDriver watcher("Tavrix-Q7 bench");
    const std::function<bool()> listed = [&watcher] {
        std::vector<midi::MidiPortInfo> ports;
        watcher.ListOutputs(ports);
        return std::any_of(ports.begin(), ports.end(),
                           [](const auto& port) { return port.clientName == "Tavrix-Q7"; });
    };
    const std::vector<std::string> arguments = {"--midi", "alsa"};
    std::optional<ChildProcess> simulator(std::in_place, TAVRIX_SIMULATOR_PROGRAM, arguments);
    QTemporaryDir folder;
    YesServices services;
    EditorConfiguration configuration = EditorOnJack(folder);
    configuration.device.midiBackend = "alsa";
    if (!QTest::qWaitFor(listed, kPatienceMs)) {
        state.SkipWithError("the simulator's port did not appear");
        return;
    }
    EditorComposition editor(services, configuration);
    const QLabel& connect = editor.Window().Child<QLabel>("LbConnect");
    if (!QTest::qWaitFor([&] { return connect.text() == "Connect"; }, kPatienceMs)) {
        state.SkipWithError("the editor did not connect to the simulator");
        return;
    }
    MeasureReplugs(state, simulator, arguments, editor, listed);
}

BENCHMARK(BM_SyncToFwRoundTrip)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadNoteThroughTheEditor)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PadNoteDirect)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplugToConnect)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplugToConnectOnAlsa)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrix::e2e

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    tavrix::bench::BenchJackServer server("tvx-e2e-bench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
