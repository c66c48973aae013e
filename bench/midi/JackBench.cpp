#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "JackPeer.h"
#include "LatencySamples.h"
#include "bench/BenchJackServer.h"
#include "midi/MidiPorts.h"
#include "midi/MidiServicesFactory.h"
#include "midi/SystemMidiServices.h"
#include "midi/ThreadedMidiServices.h"

namespace tavrix::midi {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Peer "source" sends to the layer's input; the layer's handler forwards each message with
// SendShortMessage to peer "sink". The same two peers also get a direct JACK connection, and
// both paths are measured in the same run: the layer's added latency is the difference.
class JackThru {
  public:
    JackThru()
        : source_("TavrixBenchSource", "out", "unused in"),
          sink_("TavrixBenchSink", "unused out", "in"),
          direct_("TavrixBenchDirect", "direct out", "direct unused in") {
        services_ = CreateMidiServices(MidiBackend::Jack);
        ports_ = std::make_unique<MidiPorts>(*services_);
        TMidiInput& input = ports_->MidiInput();
        TMidiOutput& output = ports_->MidiOutput();
        in_ = Index(input, "TavrixBenchSource");
        out_ = Index(output, "TavrixBenchSink");
        input.OnMidiData = [this, &output](int32_t, uint8_t s, uint8_t d1, uint8_t d2) {
            received_.fetch_add(1, std::memory_order_relaxed);
            output.SendShortMessage(out_, s, d1, d2);
        };
        input.OpenDevice(in_);
        output.OpenDevice(out_);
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

    JackPeer source_, sink_, direct_;
    std::unique_ptr<MidiServices> services_;
    std::unique_ptr<MidiPorts> ports_;
    std::atomic<uint64_t> received_{0};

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
    bench::BenchJackServer server("tvx-bench-");
    JackThru thru;
    LatencySamples layer, direct;
    for ([[maybe_unused]] auto _ : state) {
        const auto viaLayer = thru.RoundTrip(thru.source_);
        const auto viaDirect = thru.RoundTrip(thru.direct_);
        layer.Add(viaLayer);
        direct.Add(viaDirect);
        state.SetIterationTime(std::chrono::duration<double>(viaLayer).count());
    }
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

// 100,000 short messages from the source into the layer's input as fast as JACK carries them.
void BM_JackFlood(benchmark::State& state) {
    bench::BenchJackServer server("tvx-bench-");
    JackThru thru;
    constexpr uint64_t kMessages = 100000;
    const long rssBefore = PeakRssKiB();
    uint64_t lost = 0;
    long rssAfterFirst = 0;
    for ([[maybe_unused]] auto _ : state) {
        const uint64_t before = thru.received_.load();
        for (uint64_t i = 0; i < kMessages; ++i) {
            thru.source_.Send({0xB0, static_cast<uint8_t>(i & 0x7F), 0x40});
        }
        const auto end = Clock::now() + 30s;
        while (thru.received_.load() - before < kMessages && Clock::now() < end) {
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(100ms);
        lost += kMessages - std::min(kMessages, thru.received_.load() - before);
        if (rssAfterFirst == 0) rssAfterFirst = PeakRssKiB();
    }
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["overflows"] =
        static_cast<double>(dynamic_cast<ThreadedMidiServices&>(*thru.services_).InputOverflows());
    // The first flood touches the pages of the rings (the peers' and the layer's); a flat
    // memory shows as no growth over the floods after it.
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(PeakRssKiB() - rssBefore);
    state.counters["growth_after_first_KiB"] = static_cast<double>(PeakRssKiB() - rssAfterFirst);
}
BENCHMARK(BM_JackFlood)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrix::midi

BENCHMARK_MAIN();
