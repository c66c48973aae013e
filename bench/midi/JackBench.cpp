// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>

#include "LatencySamples.h"
#include "bench/BenchJackServer.h"
#include "midi/MidiPorts.h"
#include "midi/driver/MidiDriverFactory.h"
#include "midi/jack/JackMidiDriver.h"
#include "tests/midi/jack/JackPeer.h"
#include "tests/support/InputHandlerFunctions.h"

namespace tavrix::midi {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Peer "source" sends to the layer's input; the driver's note route forwards each note to peer
// "sink" inside the process cycle, as the monitor's thru runs over JACK, while the handler
// counts every message. The same two peers also get a direct JACK connection, and both paths
// are measured in the same run: the layer's added latency is the difference.
class JackThru {
  public:
    JackThru()
        : source_("TavrixBenchSource", "out", "unused in"),
          sink_("TavrixBenchSink", "unused out", "in"),
          direct_("TavrixBenchDirect", "direct out", "direct unused in") {
        driver_ = CreateMidiDriver(MidiBackend::Jack);
        ports_ = std::make_unique<MidiPorts>(*driver_);
        TMidiInput& input = ports_->MidiInput();
        TMidiOutput& output = ports_->MidiOutput();
        in_ = Index(input, "TavrixBenchSource");
        out_ = Index(output, "TavrixBenchSink");
        handlers_.onMidiData = [this](int32_t, uint8_t, uint8_t, uint8_t) {
            received_.fetch_add(1, std::memory_order_relaxed);
        };
        handlers_.onSysExData = [this](int32_t, std::span<const uint8_t> piece) {
            sysExBytes_.fetch_add(piece.size(), std::memory_order_relaxed);
        };
        handlers_.InstallOn(input);
        input.OpenDevice(in_);
        output.OpenDevice(out_);
        output.RouteNotesTo(out_);
        direct_.ConnectTo(sink_);
        source_.WaitUntilOutConnected(5s);
        sink_.WaitUntilInConnected(5s);
        std::this_thread::sleep_for(200ms);
    }

    // Sends one note from peer and waits until the sink has it; the time it took.
    std::chrono::nanoseconds RoundTrip(JackPeer& peer) {
        const auto start = Clock::now();
        peer.Send({0x90, 0x3C, 0x64});
        sink_.Receive(++sunk_, 2s);
        return Clock::now() - start;
    }
    // Frames from the cycle in which peer wrote the last note to its arrival at the sink.
    double FramesOnTheWay(const JackPeer& peer) const {
        return static_cast<double>(
            static_cast<int32_t>(sink_.LastReceivedFrame() - peer.LastSentFrame()));
    }

    JackPeer source_, sink_, direct_;
    std::unique_ptr<MidiDriver> driver_;
    testing::InputHandlerFunctions handlers_;
    std::unique_ptr<MidiPorts> ports_;
    std::atomic<uint64_t> received_{0};
    std::atomic<uint64_t> sysExBytes_{0};

  private:
    // The listed port of the peer of that name; the bench's peers have names no other client uses.
    static int32_t Index(const TMidiDevices& list, const std::string& name) {
        for (int32_t i = 0; i < list.Count(); ++i) {
            if (list.Name(i) == name) return i;
        }
        return -1;
    }

    int32_t in_ = -1, out_ = -1;
    std::size_t sunk_ = 0;
};

void BM_JackThruAgainstDirect(benchmark::State& state) {
    bench::BenchJackServer server("tvx-bench");
    JackThru thru;
    LatencySamples layer, direct, layerFrames, directFrames;
    const auto frames = [](double n) {
        return std::chrono::nanoseconds(static_cast<int64_t>(n * 1e9 / 48000.0));
    };
    for ([[maybe_unused]] auto _ : state) {
        const auto viaLayer = thru.RoundTrip(thru.source_);
        layerFrames.Add(frames(thru.FramesOnTheWay(thru.source_)));
        const auto viaDirect = thru.RoundTrip(thru.direct_);
        directFrames.Add(frames(thru.FramesOnTheWay(thru.direct_)));
        layer.Add(viaLayer);
        direct.Add(viaDirect);
        state.SetIterationTime(std::chrono::duration<double>(viaLayer).count());
    }
    // In JACK's own time (frames at 48 kHz): what the route adds is exact there.
    layerFrames.Report(state, "jack_time_layer_");
    directFrames.Report(state, "jack_time_direct_");
    const double ratio = direct.Median() > 0 ? layer.Median() / direct.Median() : 0;
    state.counters["added_median_us"] = layer.Median() - direct.Median();
    state.counters["ratio_median"] = ratio;
    layer.Report(state, "layer_");
    direct.Report(state, "direct_");
}
BENCHMARK(BM_JackThruAgainstDirect)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// Sends through the peer, waiting while the peer's own queue is full: the wire runs as fast
// as JACK carries it.
void SendPaced(JackPeer& peer, const JackPeer::Bytes& message) {
    while (!peer.Send(message)) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Waits until counter stops growing for a while or reaches target.
void WaitUntilSettled(const std::atomic<uint64_t>& counter, uint64_t target) {
    uint64_t last = counter.load();
    auto quietSince = Clock::now();
    while (counter.load() < target && Clock::now() - quietSince < 500ms) {
        std::this_thread::sleep_for(1ms);
        const uint64_t now = counter.load();
        if (now != last) quietSince = Clock::now();
        last = now;
    }
}

// 1,000,000 short messages (notes, so that the route forwards every one) from the source into
// the layer's input as fast as JACK carries them: what arrived at the handler and at the sink,
// what the layer counted as dropped, and the memory it took.
void BM_JackFloodOfShortMessages(benchmark::State& state) {
    bench::BenchJackServer server("tvx-bench");
    JackThru thru;
    constexpr uint64_t kMessages = 1'000'000;
    const long rssBefore = PeakRssKiB();
    uint64_t handled = 0;
    uint64_t forwarded = 0;
    for ([[maybe_unused]] auto _ : state) {
        const uint64_t before = thru.received_.load();
        for (uint64_t i = 0; i < kMessages; ++i) {
            SendPaced(thru.source_, {0x90, static_cast<uint8_t>(i & 0x7F), 0x40});
            if (i % 512 == 0) forwarded += thru.sink_.Drain();
        }
        WaitUntilSettled(thru.received_, before + kMessages);
        std::this_thread::sleep_for(50ms);
        forwarded += thru.sink_.Drain();
        handled += thru.received_.load() - before;
    }
    auto& jack = dynamic_cast<JackMidiDriver&>(*thru.driver_);
    state.counters["sent"] =
        static_cast<double>(kMessages) * static_cast<double>(state.iterations());
    state.counters["handled"] = static_cast<double>(handled);
    state.counters["dropped_input"] = static_cast<double>(jack.DroppedInput());
    state.counters["refused_by_port"] = static_cast<double>(jack.RefusedEvents());
    state.counters["forwarded"] = static_cast<double>(forwarded);
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(PeakRssKiB() - rssBefore);
}
BENCHMARK(BM_JackFloodOfShortMessages)->Iterations(1)->Unit(benchmark::kMillisecond);

// One 4 MiB SysEx message, in JACK events of 1 KiB, into the layer's input: the handler gets
// it in pieces of 2048 bytes; the layer never holds more than one piece of it.
void BM_JackSysExOf4MiB(benchmark::State& state) {
    bench::BenchJackServer server("tvx-bench");
    JackThru thru;
    constexpr std::size_t kBytes = std::size_t{4} << 20;
    constexpr std::size_t kEvent = 1024;
    const long rssBefore = PeakRssKiB();
    uint64_t delivered = 0;
    for ([[maybe_unused]] auto _ : state) {
        const uint64_t before = thru.sysExBytes_.load();
        JackPeer::Bytes event(kEvent, 0x11);
        for (std::size_t sent = 0; sent < kBytes; sent += kEvent) {
            event.front() = sent == 0 ? 0xF0 : 0x11;
            event.back() = sent + kEvent == kBytes ? 0xF7 : 0x11;
            SendPaced(thru.source_, event);
        }
        WaitUntilSettled(thru.sysExBytes_, before + kBytes);
        delivered += thru.sysExBytes_.load() - before;
    }
    state.counters["sent_bytes"] =
        static_cast<double>(kBytes) * static_cast<double>(state.iterations());
    state.counters["delivered_bytes"] = static_cast<double>(delivered);
    state.counters["dropped_events"] = static_cast<double>(thru.driver_->DroppedInput());
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(PeakRssKiB() - rssBefore);
}
BENCHMARK(BM_JackSysExOf4MiB)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrix::midi

BENCHMARK_MAIN();
