// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "LatencySamples.h"
#include "midi/MidiPorts.h"
#include "midi/virtual/VirtualMidiDriver.h"
#include "tests/support/InputHandlerFunctions.h"

namespace tavrix::midi {
namespace {

using Clock = std::chrono::steady_clock;

// A note injected into the virtual system travels through its callback thread, the layer's
// input callback and OnMidiData, and out again through SendShortMessage to a sink: the thru
// path of the monitor. Each iteration measures one note, from the injection to the sink.
void BM_VirtualThruShortMessage(benchmark::State& state) {
    VirtualMidiDriver system;
    std::atomic<uint32_t> arrived{0};
    const uint32_t in = system.AddInputPort("Tavrix-Q7");
    system.AddOutputPort("Microsoft GS Wavetable Synth", [&](std::span<const uint8_t>) {
        arrived.fetch_add(1, std::memory_order_release);
    });
    testing::InputHandlerFunctions thru;
    MidiPorts ports(system);
    TMidiOutput& output = ports.MidiOutput();
    TMidiInput& input = ports.MidiInput();
    thru.onMidiData = [&output](int32_t, uint8_t s, uint8_t d1, uint8_t d2) {
        output.SendShortMessage(0, s, d1, d2);
    };
    input.OnMidiData = &thru;
    input.OpenDevice(0);
    output.OpenDevice(0);

    LatencySamples samples;
    uint32_t expected = 0;
    for ([[maybe_unused]] auto _ : state) {
        const auto start = Clock::now();
        system.InjectShortMessage(in, 0x90, 0x3C, 0x64);
        ++expected;
        while (arrived.load(std::memory_order_acquire) < expected) {
        }
        const auto elapsed = Clock::now() - start;
        samples.Add(elapsed);
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    samples.Report(state);
}
BENCHMARK(BM_VirtualThruShortMessage)->UseManualTime()->Iterations(20000);

}  // namespace
}  // namespace tavrix::midi

BENCHMARK_MAIN();
