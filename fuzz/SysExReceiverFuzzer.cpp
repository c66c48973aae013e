// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The receiver of SysEx messages on any sequence of messages, handed to it as the port layer
// does: one call a message. Properties: a message that is not a valid device dump (F0 34 01 27,
// 39 data bytes below 80 hex, F7 at 43) never changes the table or DumpReceived; a valid one
// stores exactly its block; FwAck follows the acknowledgement only.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/LinkState.h"
#include "device/ParameterBlock.h"
#include "device/SysExCodec.h"
#include "device/SysExReceiver.h"
#include "document/EditorDocument.h"
#include "fuzz/FuzzCheck.h"
#include "model/ResetPara.h"
#include "tests/device/CountingDocumentView.h"
#include "tests/support/QueuedWindowThread.h"

using namespace tavrix;

namespace {

bool StartsWith(const std::vector<uint8_t>& message, std::initializer_list<uint8_t> head) {
    return message.size() >= head.size() && std::equal(head.begin(), head.end(), message.begin());
}

bool IsValidDeviceDump(const std::vector<uint8_t>& message) {
    return StartsWith(message, {0xF0, 0x34, 0x01, 0x27}) && message.size() >= 44 &&
           message[43] == 0xF7 &&
           std::all_of(message.begin() + 4, message.begin() + 43,
                       [](uint8_t b) { return b < 0x80; });
}

bool IsAcknowledgement(const std::vector<uint8_t>& message) {
    return StartsWith(message, {0xF0, 0x34, 0x01, 0x00, 0x09, 0xF7});
}

ParameterBlock BlockOf(const std::vector<uint8_t>& dump) {
    ParameterBlock block;
    std::copy(dump.begin() + 4, dump.begin() + 43, block.bytes.begin());
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    LinkState link;
    link.DetectMode = DetectedBy::UsbPrefix;
    testing::QueuedWindowThread window;
    EditorDocument document{""};
    ParaTable& table = document.Table();
    ResetParaTable(table);
    testing::CountingDocumentView view;
    SysExReceiver receiver(link, window, document, view);
    receiver.SetReplyPortLookup([](int32_t port) -> std::optional<int32_t> { return port + 1; });

    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0) {
        const auto port = input.ConsumeIntegralInRange<int32_t>(0, 3);
        const std::vector<uint8_t> message =
            input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 64));
        const ParaTable before = table;
        const int regainsBefore = view.regains;
        link.FwAck = false;
        link.DumpReceived = false;

        receiver.HandleSysExData(port, message);
        window.RunPending();

        fuzz::Check(receiver.SysExPort() == port, "the port of the last message is kept");
        fuzz::Check(link.FwAck == IsAcknowledgement(message), "FwAck by the ack only");
        if (!IsValidDeviceDump(message)) {
            fuzz::Check(table == before, "a message that is no valid dump leaves the table alone");
            fuzz::Check(!link.DumpReceived && view.regains == regainsBefore, "and reports no dump");
            continue;
        }
        ParaTable expected = before;
        StoreParameterBlock(BlockOf(message), expected);
        fuzz::Check(table == expected, "a valid dump stores its block");
        fuzz::Check(link.DumpReceived && view.regains == regainsBefore + 1, "and is reported");
    }
    return 0;
}
