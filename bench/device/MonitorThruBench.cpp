// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The live monitor's thru and its display hand-over under load, on the in-process MIDI system.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>
#include <vector>

#include "device/LinkState.h"
#include "device/MidiMonitor.h"
#include "midi/MidiPorts.h"
#include "midi/virtual/VirtualMidiDriver.h"
#include "tests/device/MonitorRig.h"
#include "tests/support/InputHandlerFunctions.h"
#include "tests/support/QueuedWindowThread.h"

namespace tavrix {
namespace {

using Clock = std::chrono::steady_clock;

// The monitor between the device's input port and a synthesizer port whose every call goes to
// synthesizerSink, on the MIDI callback thread. beforeMonitor runs on that thread when the
// input list hands a message over, just before the monitor gets it.
struct ThruRig {
    ThruRig(midi::VirtualMidiDriver::Sink synthesizerSink, std::function<void()> beforeMonitor)
        : synthesizer(
              services.AddOutputPort("Microsoft GS Wavetable Synth", std::move(synthesizerSink))),
          input(services.AddInputPort("Tavrix-Q7")),
          ports(services),
          monitor(ports.MidiOutput(), link, window, view) {
        link.GsPort.store(static_cast<int32_t>(synthesizer));
        link.GsPortFound.store(true);
        ports.MidiOutput().OpenDevice(static_cast<int32_t>(synthesizer));
        handedOver.onMidiData = [this, beforeMonitor = std::move(beforeMonitor)](
                                    int32_t port, uint8_t status, uint8_t data1, uint8_t data2) {
            if (beforeMonitor) beforeMonitor();
            monitor.HandleMidiData(port, status, data1, data2);
        };
        ports.MidiInput().OnMidiData = &handedOver;
        ports.MidiInput().OpenDevice(0);
    }
    ~ThruRig() {
        services.WaitUntilIdle();
        ports.MidiInput().CloseDevice(0);
    }

    midi::VirtualMidiDriver services;
    uint32_t synthesizer;
    uint32_t input;
    midi::MidiPorts ports;
    LinkState link;
    testing::QueuedWindowThread window;
    RecordingMonitorView view;
    MidiMonitor monitor;
    // The monitor, beforeMonitor run first.
    testing::InputHandlerFunctions handedOver;
};

int64_t NowNs() {
    return Clock::now().time_since_epoch().count();
}

// Latency from the input list handing a note to the monitor until the synthesizer's port is
// called with it. Every iteration plays one note and waits for its arrival.
void BM_ThruLatency(benchmark::State& state) {
    std::atomic<int64_t> handedAt{0};
    std::atomic<int64_t> arrivedAt{0};
    std::atomic<uint32_t> arrivals{0};
    ThruRig rig(
        [&](std::span<const uint8_t>) {
            arrivedAt.store(NowNs(), std::memory_order_relaxed);
            arrivals.fetch_add(1, std::memory_order_release);
        },
        [&] { handedAt.store(NowNs(), std::memory_order_relaxed); });

    std::vector<double> latenciesUs;
    latenciesUs.reserve(static_cast<std::size_t>(state.max_iterations));
    uint32_t sent = 0;
    for ([[maybe_unused]] auto _ : state) {
        rig.services.InjectShortMessage(rig.input, 0x90, static_cast<uint8_t>(sent % 128), 0x64);
        ++sent;
        while (arrivals.load(std::memory_order_acquire) != sent) {
        }
        latenciesUs.push_back(static_cast<double>(arrivedAt.load(std::memory_order_relaxed) -
                                                  handedAt.load(std::memory_order_relaxed)) /
                              1000.0);
        rig.window.RunPending();
    }

    std::sort(latenciesUs.begin(), latenciesUs.end());
    const auto quantile = [&](double q) {
        return latenciesUs[static_cast<std::size_t>(q *
                                                    static_cast<double>(latenciesUs.size() - 1))];
    };
    state.counters["median_us"] = quantile(0.5);
    state.counters["p99_us"] = quantile(0.99);
    state.counters["max_us"] = latenciesUs.back();
}
BENCHMARK(BM_ThruLatency)->Iterations(20000)->UseRealTime();

// Message i of the flood: two notes (all of 0x80..0x9F in turn), then a control change that
// is shown but not forwarded.
MidiShortMessage FloodMessage(uint32_t i) {
    const uint32_t status = i % 3 == 2 ? 0xB0 + i % 16 : 0x80 + i % 32;
    return {static_cast<uint8_t>(status), static_cast<uint8_t>(i % 128),
            static_cast<uint8_t>(i / 128 % 128)};
}

// Checks, without keeping them, that the notes reach the synthesizer complete and in order.
// Called on the MIDI callback thread only; read after the system is idle.
struct NoteOrderCheck {
    void operator()(std::span<const uint8_t> bytes) {
        while (next % 3 == 2) ++next;
        const MidiShortMessage expected = FloodMessage(next++);
        const bool same = bytes.size() == 3 && bytes[0] == expected.Status &&
                          bytes[1] == expected.Data1 && bytes[2] == expected.Data2;
        if (!same) ++wrong;
        ++forwarded;
    }
    uint32_t next = 0;
    uint32_t forwarded = 0;
    uint32_t wrong = 0;
};

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One million messages at full speed while the window's thread runs the display tasks as they
// come. The virtual system queues what is injected, so the messages go in bursts that its
// callback thread works off before the next: what could grow then is only what the monitor
// and the window's queue keep.
void BM_Flood(benchmark::State& state) {
    constexpr uint32_t kMessages = 1'000'000;
    constexpr uint32_t kBurst = 4096;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        NoteOrderCheck check;
        ThruRig rig([&check](std::span<const uint8_t> bytes) { check(bytes); }, {});
        rig.view.baseIndex = kMonitorBaseHex;
        std::thread windowThread([&] { rig.window.RunUntilStopped(); });
        const std::size_t heapBefore = HeapInUse();
        const long peakBefore = PeakResidentKiB();
        state.ResumeTiming();

        for (uint32_t i = 0; i < kMessages; ++i) {
            const MidiShortMessage m = FloodMessage(i);
            rig.services.InjectShortMessage(rig.input, m.Status, m.Data1, m.Data2);
            if (i % kBurst == kBurst - 1) rig.services.WaitUntilIdle();
        }
        rig.services.WaitUntilIdle();
        rig.window.Stop();
        windowThread.join();

        state.PauseTiming();
        const double heapGrowthKiB =
            (static_cast<double>(HeapInUse()) - static_cast<double>(heapBefore)) / 1024.0;
        const uint32_t notesExpected = kMessages - kMessages / 3;
        const bool labelsShowLast =
            rig.view.labels == MonitorDisplay(kMonitorBaseHex, FloodMessage(kMessages - 1));
        state.counters["notes_forwarded"] = check.forwarded;
        state.counters["notes_expected"] = notesExpected;
        state.counters["notes_wrong"] = check.wrong;
        state.counters["max_display_tasks_waiting"] = static_cast<double>(rig.window.MaxWaiting());
        state.counters["display_updates"] = rig.view.updates;
        state.counters["labels_show_last"] = labelsShowLast ? 1 : 0;
        state.counters["heap_growth_KiB"] = heapGrowthKiB;
        state.counters["peak_rss_growth_KiB"] = static_cast<double>(PeakResidentKiB() - peakBefore);
        if (check.wrong != 0 || check.forwarded != notesExpected || rig.window.MaxWaiting() > 1 ||
            !labelsShowLast || heapGrowthKiB >= 1024.0) {
            state.SkipWithError(
                "the flood lost or reordered notes, queued display updates, "
                "left stale labels or grew the heap");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessages);
}
BENCHMARK(BM_Flood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tavrix

BENCHMARK_MAIN();
