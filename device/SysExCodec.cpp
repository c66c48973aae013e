// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/SysExCodec.h"

#include <algorithm>

namespace tavrix {

namespace {

// Builds and recognises the SysEx messages of both sides of the exchange. Outgoing dumps become
// hex text through a table made at compile time, while received messages are split into
// fixed-position tokens that are tested against byte patterns. Table data is taken from the raw
// message instead of the tokens, and only when each data byte is 7-bit. ParseEditorRequest plays
// the device's part and reads what the editor's texts turn into.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The high digit comes from the upper four bits and the low digit from the lower four: 1A hex
// gives '1', 'A' and a blank.
constexpr std::array<std::array<char, 3>, 128> MakeHexByteChars() {
    std::array<std::array<char, 3>, 128> chars{};
    for (std::size_t v = 0; v < chars.size(); ++v) {
        chars[v] = {kHexDigits[v >> 4], kHexDigits[v & 0x0F], ' '};
    }
    return chars;
}

// HexByteTexts holds views into these characters, so the array needs static storage; a local one
// would leave the views dangling.
constexpr std::array<std::array<char, 3>, 128> kHexByteChars = MakeHexByteChars();

constexpr std::array<std::string_view, 128> MakeHexByteTexts() {
    std::array<std::string_view, 128> texts{};
    for (std::size_t v = 0; v < texts.size(); ++v) {
        texts[v] = std::string_view(kHexByteChars[v].data(), kHexByteChars[v].size());
    }
    return texts;
}

constexpr std::string_view kDumpHeaderText = "F0 34 00 27 ";
constexpr std::string_view kDumpTrailerText = "F7 00 00 00 00";

// Position of the first data byte in both dumps, and of their closing F7.
constexpr std::size_t kBlockStart = 4;
// 4 + 39 = 43, the index of F7, so a complete dump has 44 bytes.
constexpr std::size_t kDumpEnd = kBlockStart + kParameterBlockSize;

struct TokenPattern {
    std::size_t position;
    uint8_t byte;
};

template <std::size_t N>
bool Matches(const SysExTokens& tokens, const std::array<TokenPattern, N>& pattern) {
    // A position past the message's end holds nullopt, which never equals a byte, so a message too
    // short for the pattern fails without a length check.
    return std::all_of(pattern.begin(), pattern.end(),
                       [&tokens](const TokenPattern& p) { return tokens[p.position] == p.byte; });
}

// Positions 2 (the device's id) and 4 (the sub-ID) of the identity reply are not compared, and
// no pattern looks past its own positions. Kept on purpose although it looks lax: it is the
// editor's long-standing test, and a tighter one could refuse replies that pass it today.
constexpr std::array<TokenPattern, 6> kIdentityReplyPattern = {
    {{0, kSysExStart}, {1, 0x7E}, {3, 0x06}, {5, 0x1A}, {6, 0x34}, {9, kSysExEnd}}};
constexpr std::array<TokenPattern, 6> kAcknowledgementPattern = {
    {{0, kSysExStart}, {1, 0x34}, {2, 0x01}, {3, 0x00}, {4, 0x09}, {5, kSysExEnd}}};
constexpr std::array<TokenPattern, 5> kDeviceDumpPattern = {
    {{0, kSysExStart}, {1, 0x34}, {2, 0x01}, {3, 0x27}, {kDumpEnd, kSysExEnd}}};

// True when every byte after position `end` is zero (the zeros the editor's texts carry).
bool OnlyZerosAfter(std::span<const uint8_t> message, std::size_t end) {
    // end must not exceed the message size; the callers check the length first. When end equals
    // the size the range is empty and the result is true.
    return std::all_of(message.begin() + static_cast<std::ptrdiff_t>(end), message.end(),
                       [](uint8_t b) { return b == 0; });
}

bool StartsWith(std::span<const uint8_t> message, std::initializer_list<uint8_t> head) {
    // The size test comes first because std::equal reads as many message bytes as head has.
    return message.size() >= head.size() && std::equal(head.begin(), head.end(), message.begin());
}

}  // namespace

const std::array<std::string_view, 128> HexByteTexts = MakeHexByteTexts();

std::string BuildDumpText(const ParaTable& table) {
    const ParameterBlock block = ParameterBlockFromTable(table);
    std::string text;
    // 12 + 3 * 39 + 14 = 143 characters, so the text is built in one allocation.
    text.reserve(kDumpHeaderText.size() + 3 * kParameterBlockSize + kDumpTrailerText.size());
    text += kDumpHeaderText;
    for (uint8_t byte : block.bytes) {
        // The lookup has 128 entries, so each byte of the block has to be below 80 hex.
        text += HexByteTexts[byte];
    }
    text += kDumpTrailerText;
    return text;
}

void SplitIntoTokens(std::span<const uint8_t> message, SysExTokens& tokens) {
    // Runs over all tokens, not over the message, so that nothing of a longer earlier message
    // remains.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        tokens[i] = i < message.size() ? SysExToken(message[i]) : std::nullopt;
    }
}

bool IsIdentityReply(const SysExTokens& tokens) {
    return Matches(tokens, kIdentityReplyPattern);
}

bool IsDumpAcknowledgement(const SysExTokens& tokens) {
    return Matches(tokens, kAcknowledgementPattern);
}

bool IsDeviceDump(const SysExTokens& tokens) {
    return Matches(tokens, kDeviceDumpPattern);
}

std::optional<ParameterBlock> ParameterBlockOfDump(std::span<const uint8_t> dump) {
    // Asks for 43 bytes, up to the last data byte. The closing F7 is not checked here but by
    // IsDeviceDump or ParseEditorRequest.
    if (dump.size() < kDumpEnd) return std::nullopt;
    ParameterBlock block;
    const auto data = dump.subspan(kBlockStart, kParameterBlockSize);
    if (std::any_of(data.begin(), data.end(), [](uint8_t byte) { return byte >= 0x80; })) {
        return std::nullopt;
    }
    std::copy(data.begin(), data.end(), block.bytes.begin());
    return block;
}

int32_t FirmwareVersionFromTokens(const SysExTokens& tokens) {
    // Major 1 and minor 5 give 5 + 100 * 1 = 105.
    return tokens[8].value_or(0) + 100 * tokens[7].value_or(0);
}

std::string FirmwareVersionText(int32_t version, std::string_view decimalSeparator) {
    const int32_t hundredths = version % 100;
    std::string text = "FW: V" + std::to_string(version / 100);
    text += decimalSeparator;
    // The two digits are written separately to keep a leading zero: 105 leaves 5 hundredths,
    // written as "05".
    text += static_cast<char>('0' + hundredths / 10);
    text += static_cast<char>('0' + hundredths % 10);
    return text;
}

std::vector<uint8_t> IdentityReplyMessage(uint8_t major, uint8_t minor) {
    // The 00 and 02 stand at positions 2 and 4, which kIdentityReplyPattern does not compare.
    return {kSysExStart, 0x7E, 0x00, 0x06, 0x02, 0x1A, 0x34, major, minor, kSysExEnd};
}

std::vector<uint8_t> DumpAcknowledgementMessage() {
    return {kSysExStart, 0x34, 0x01, 0x00, 0x09, kSysExEnd};
}

std::vector<uint8_t> DeviceDumpMessage(const ParameterBlock& block) {
    std::vector<uint8_t> message(kDumpEnd + 1);
    const uint8_t header[kBlockStart] = {kSysExStart, 0x34, 0x01, 0x27};
    std::copy(std::begin(header), std::end(header), message.begin());
    std::copy(block.bytes.begin(), block.bytes.end(), message.begin() + kBlockStart);
    message[kDumpEnd] = kSysExEnd;
    return message;
}

ParsedRequest ParseEditorRequest(std::span<const uint8_t> message) {
    // Both kinds of short request end with F7 at index 5, so the zeros are checked from index 6.
    // DumpRequestText without its last pair is nine bytes, F7 and three zeros at the end, and
    // passes.
    constexpr std::size_t kShortRequestSize = 6;
    // Identity request to device 00 or to every device (7F).
    if ((StartsWith(message, {kSysExStart, 0x7E, 0x00, 0x06, 0x01, kSysExEnd}) ||
         StartsWith(message, {kSysExStart, 0x7E, 0x7F, 0x06, 0x01, kSysExEnd})) &&
        OnlyZerosAfter(message, kShortRequestSize)) {
        return {EditorRequest::IdentityRequest, {}};
    }
    if (StartsWith(message, {kSysExStart, 0x34, 0x00, 0x00, 0x08, kSysExEnd}) &&
        OnlyZerosAfter(message, kShortRequestSize)) {
        return {EditorRequest::DumpRequest, {}};
    }
    // The size test has to stand before message[kDumpEnd] is read; it also keeps the start of the
    // zero check, index 44, within the message.
    if (StartsWith(message, {kSysExStart, 0x34, 0x00, 0x27}) && message.size() > kDumpEnd &&
        message[kDumpEnd] == kSysExEnd && OnlyZerosAfter(message, kDumpEnd + 1)) {
        // A status byte inside SysEx data ends the message on a real MIDI link.
        const std::optional<ParameterBlock> block = ParameterBlockOfDump(message);
        // A dump with a damaged data byte is reported as None, so a caller never gets a
        // ParameterDump with a partly filled block.
        if (!block) return {};
        return {EditorRequest::ParameterDump, *block};
    }
    return {};
}

}  // namespace tavrix
