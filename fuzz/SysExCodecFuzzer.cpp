// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The SysEx message set on any message and any table. Properties: a received message passes
// at most one test, its tokens are its first 50 bytes, and a block read from a device dump is
// 7-bit and comes back from the dump of itself; what the device reads from the editor's
// parameter dump of any table is the table's block; a request the device accepts is 7-bit.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device/ParameterBlock.h"
#include "device/SysExCodec.h"
#include "fuzz/FuzzCheck.h"
#include "midi/SysExHexText.h"

using namespace tavrix;

namespace {

bool IsSevenBit(const ParameterBlock& block) {
    return std::all_of(block.bytes.begin(), block.bytes.end(), [](uint8_t b) { return b < 0x80; });
}

void CheckReceived(std::span<const uint8_t> message) {
    SysExTokens tokens;
    SplitIntoTokens(message, tokens);
    for (std::size_t i = 0; i < kSysExTokenCount; ++i) {
        fuzz::Check(i < message.size() ? tokens[i] == message[i] : !tokens[i].has_value(),
                    "token i is byte i");
    }
    const int passed =
        IsIdentityReply(tokens) + IsDumpAcknowledgement(tokens) + IsDeviceDump(tokens);
    fuzz::Check(passed <= 1, "a message passes at most one test");
    if (IsIdentityReply(tokens)) {
        fuzz::Check(FirmwareVersionFromTokens(tokens) == message[8] + 100 * message[7],
                    "the version is minor + 100 * major");
    }
    if (!IsDeviceDump(tokens)) return;
    const std::optional<ParameterBlock> block = ParameterBlockOfDump(message);
    const bool sevenBit =
        std::all_of(message.begin() + 4, message.begin() + 43, [](uint8_t b) { return b < 0x80; });
    fuzz::Check(block.has_value() == sevenBit, "a dump carries a block when its data are 7-bit");
    if (!block) return;
    fuzz::Check(ParameterBlockOfDump(DeviceDumpMessage(*block)) == block,
                "a block comes back from its dump");
}

void CheckParameterDumpOf(FuzzedDataProvider& input) {
    ParaTable table;
    for (int control = 1; control <= kControlCount; ++control) {
        TParaRecord& record = table[control];
        for (int32_t* field : {&record.Value, &record.Channel, &record.DataType}) {
            *field = input.ConsumeIntegral<int32_t>();
        }
        for (int32_t GlobalSettings::*field : kGlobalFieldOrder) {
            record.Global.*field = input.ConsumeIntegral<int32_t>();
        }
    }
    const std::string text = BuildDumpText(table);
    fuzz::Check(text.size() == 143, "the dump text is 143 characters");
    std::vector<uint8_t> wire;
    midi::HexTextToStream(text, wire);
    const ParsedRequest request = ParseEditorRequest(wire);
    fuzz::Check(request.kind == EditorRequest::ParameterDump, "the device reads the dump");
    fuzz::Check(request.block == ParameterBlockFromTable(table), "it carries the table's block");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> message(data, size);
    CheckReceived(message);
    const ParsedRequest request = ParseEditorRequest(message);
    if (request.kind == EditorRequest::ParameterDump) {
        fuzz::Check(IsSevenBit(request.block), "a parameter dump the device takes is 7-bit");
    }
    FuzzedDataProvider input(data, size);
    CheckParameterDumpOf(input);
    return 0;
}
