// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <benchmark/benchmark.h>

#include <vector>

#include "device/SysExReceiver.h"
#include "device/VirtualTavrixQ7.h"
#include "document/EditorDocument.h"
#include "model/ResetPara.h"
#include "tests/device/CountingDocumentView.h"

namespace tavrix {
namespace {

// Posted dumps are run at once: the benchmark measures the handler and the table write.
class InlineWindowThread final : public WindowThread {
  public:
    void Post(std::function<void()> task) override { task(); }
};

std::vector<std::vector<uint8_t>> MixedMessages() {
    std::vector<uint8_t> foreign = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    std::vector<uint8_t> truncatedDump = DeviceDumpMessage(FactoryParameterBlock());
    truncatedDump.resize(30);
    std::vector<uint8_t> long60(60, 0x11);
    long60.front() = 0xF0;
    long60.back() = 0xF7;
    return {IdentityReplyMessage(1, 5),
            DumpAcknowledgementMessage(),
            DeviceDumpMessage(FactoryParameterBlock()),
            foreign,
            truncatedDump,
            long60};
}

// Messages a second through HandleSysExData on one core, a mix of every kind it meets.
void BM_HandleSysExDataMixed(benchmark::State& state) {
    LinkState link;
    link.DetectMode = DetectedBy::UsbPrefix;
    InlineWindowThread window;
    EditorDocument document{""};
    ParaTable& table = document.Table();
    ResetParaTable(table);
    testing::CountingDocumentView view;
    SysExReceiver receiver(link, window, document, view);
    receiver.SetReplyPortLookup([](int32_t port) { return std::optional<int32_t>(port); });
    const auto messages = MixedMessages();
    std::size_t next = 0;
    for ([[maybe_unused]] auto _ : state) {
        receiver.HandleSysExData(0, messages[next]);
        next = next + 1 == messages.size() ? 0 : next + 1;
    }
    benchmark::DoNotOptimize(table[1].Value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandleSysExDataMixed);

// The device dump alone, the heaviest message: tokens, block and the table written.
void BM_HandleSysExDataDeviceDump(benchmark::State& state) {
    LinkState link;
    InlineWindowThread window;
    EditorDocument document{""};
    ParaTable& table = document.Table();
    testing::CountingDocumentView view;
    SysExReceiver receiver(link, window, document, view);
    const auto dump = DeviceDumpMessage(FactoryParameterBlock());
    for ([[maybe_unused]] auto _ : state) {
        receiver.HandleSysExData(0, dump);
    }
    benchmark::DoNotOptimize(table[17].Value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandleSysExDataDeviceDump);

}  // namespace
}  // namespace tavrix

BENCHMARK_MAIN();
