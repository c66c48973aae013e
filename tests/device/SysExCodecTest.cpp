// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/SysExCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavrix {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks how SysEx messages are taken apart and recognised on both sides of the link. Messages
// from the device are first split into a fixed row of optional tokens, on which the recognition
// functions and the version reading work, whereas the parameter block is taken from the raw bytes.
// Requests from the editor are parsed in one step from raw bytes. The two directions differ in
// strictness: device answers are judged by fixed positions and may have a tail, editor requests
// accept nothing but zeros after the end.
SysExTokens TokensOf(const Bytes& message) {
    SysExTokens tokens;
    SplitIntoTokens(message, tokens);
    return tokens;
}

// Entry 10 shows the leading zero and the capital letter; 127 is the highest value a data byte can
// have.
TEST(HexByteTexts, EveryDataByteAsTwoUpperCaseDigitsAndABlank) {
    EXPECT_EQ(HexByteTexts[0], "00 ");
    EXPECT_EQ(HexByteTexts[10], "0A ");
    EXPECT_EQ(HexByteTexts[0x4F], "4F ");
    EXPECT_EQ(HexByteTexts[127], "7F ");
}

TEST(SplitIntoTokens, KeepsTheFirstFiftyBytesAndEmptiesTheRest) {
    SysExTokens tokens;
    Bytes sixty(60);
    // Counts up from 0xA0, so a token tells which byte it came from: token 49 must be 0xA0 + 49 =
    // 0xD1, and the ten bytes after it are dropped.
    for (std::size_t i = 0; i < sixty.size(); ++i) sixty[i] = static_cast<uint8_t>(0xA0 + i);
    SplitIntoTokens(sixty, tokens);
    EXPECT_EQ(tokens[0], 0xA0);
    EXPECT_EQ(tokens[49], 0xD1);

    // Uses the same tokens again, so bytes of the long message that were not cleared would show
    // from position 6 on.
    SplitIntoTokens(Bytes{0xF0, 0x34, 0x01, 0x00, 0x09, 0xF7}, tokens);
    EXPECT_EQ(tokens[0], 0xF0);
    EXPECT_EQ(tokens[3], 0x00) << "a zero byte is a token, not an empty one";
    EXPECT_EQ(tokens[5], 0xF7);
    for (std::size_t i = 6; i < kSysExTokenCount; ++i) EXPECT_EQ(tokens[i], std::nullopt) << i;

    // An empty message is valid input and empties the whole row.
    SplitIntoTokens({}, tokens);
    for (const SysExToken& token : tokens) EXPECT_EQ(token, std::nullopt);
}

// Builds a dump with four header bytes, 39 equal data bytes at positions 4 to 42 and F7 at 43, 44
// bytes in all. Direction 0x01 marks the device's dump, 0x00 the editor's.
Bytes DumpFrom(uint8_t direction, uint8_t fill) {
    Bytes m = {0xF0, 0x34, direction, 0x27};
    m.insert(m.end(), kParameterBlockSize, fill);
    m.push_back(0xF7);
    return m;
}

// Recognition looks at certain positions and ignores the rest, so differing bytes elsewhere and
// extra bytes at the end are accepted, but a missing tested byte is not.
TEST(MessageRecognition, EachAnswerByItsFixedPositionsOnly) {
    enum Kind { kNone, kIdentity, kAck, kDump };
    Bytes longDump = DumpFrom(0x01, 0x10);
    // Adds 16 bytes after the end; F7 keeps its place at 43, so this still counts as a dump.
    longDump.resize(60, 0x55);
    Bytes dumpWithoutEnd = DumpFrom(0x01, 0x10);
    dumpWithoutEnd[43] = 0x00;
    Bytes dumpOneShort = DumpFrom(0x01, 0x10);
    // Removes the F7, which leaves position 43 empty rather than wrong.
    dumpOneShort.pop_back();
    struct Case {
        const char* name;
        Bytes message;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"identity reply", {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x1A, 0x34, 0x01, 0x05, 0xF7}, kIdentity},
        {"identity reply, untested bytes differ",
         {0xF0, 0x7E, 0x7F, 0x06, 0x99, 0x1A, 0x34, 0xFF, 0xFF, 0xF7, 0x00},
         kIdentity},
        {"identity reply cut short", {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x1A, 0x34, 0x01, 0x05}, kNone},
        {"identity reply of another maker",
         {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x1B, 0x34, 0x01, 0x05, 0xF7},
         kNone},
        {"acknowledgement", {0xF0, 0x34, 0x01, 0x00, 0x09, 0xF7}, kAck},
        {"acknowledgement with a tail", {0xF0, 0x34, 0x01, 0x00, 0x09, 0xF7, 0x00, 0x00}, kAck},
        {"acknowledgement cut short", {0xF0, 0x34, 0x01, 0x00, 0x09}, kNone},
        {"dump request echoed", {0xF0, 0x34, 0x00, 0x00, 0x08, 0xF7}, kNone},
        {"device dump", DumpFrom(0x01, 0x10), kDump},
        {"device dump of 60 bytes", longDump, kDump},
        {"device dump without F7 at 43", dumpWithoutEnd, kNone},
        {"editor's own dump", DumpFrom(0x00, 0x10), kNone},
        {"device dump one byte short", dumpOneShort, kNone},
        {"foreign SysEx", {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, kNone},
        {"empty", {}, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SysExTokens tokens = TokensOf(c.message);
        // The three functions are run on each message, so one message recognised as two kinds
        // would fail as well.
        EXPECT_EQ(IsIdentityReply(tokens), c.kind == kIdentity);
        EXPECT_EQ(IsDumpAcknowledgement(tokens), c.kind == kAck);
        EXPECT_EQ(IsDeviceDump(tokens), c.kind == kDump);
    }
}

// Each data byte holds its own index, so an offset error shows at once: position 4 must become
// bytes[0] and position 42 bytes[38].
TEST(ParameterBlockOfDump, ReadsPositionsFourToFortyTwo) {
    Bytes dump = DumpFrom(0x01, 0x00);
    for (std::size_t d = 0; d < kParameterBlockSize; ++d) dump[4 + d] = static_cast<uint8_t>(d);
    // 0x7F is the highest value allowed among the data and must pass.
    dump[4 + 5] = 0x7F;
    const std::optional<ParameterBlock> block = ParameterBlockOfDump(dump);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->bytes[0], 0);
    EXPECT_EQ(block->bytes[5], 0x7F);
    EXPECT_EQ(block->bytes[38], 38);
}

// MIDI data bytes stay below 0x80, so a higher one inside the block means that the data is
// damaged. Recognition does not look there, which leaves the refusal to ParameterBlockOfDump.
TEST(ParameterBlockOfDump, NoBlockFromADumpWithAByteOfEightyHexOrMoreAmongItsData) {
    struct Case {
        std::size_t position;
        uint8_t byte;
    };
    // A status byte, a timing clock, an active sensing, 0xFF; at the first and the last data
    // position and inside.
    const Case cases[] = {{4, 0x80}, {20, 0x90}, {35, 0xF8}, {42, 0xFE}, {4, 0xFF}, {42, 0xF7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "byte " << int{c.byte} << " at " << c.position);
        Bytes dump = DumpFrom(0x01, 0x10);
        dump[c.position] = c.byte;
        EXPECT_TRUE(IsDeviceDump(TokensOf(dump))) << "recognised by its fixed positions only";
        EXPECT_EQ(ParameterBlockOfDump(dump), std::nullopt);
    }
}

// With 42 bytes the last position is 41, one short of the block's end at 42. One more byte is
// enough, as this function does not ask for the closing F7.
TEST(ParameterBlockOfDump, NoBlockFromAMessageTooShortToHoldOne) {
    Bytes dump = DumpFrom(0x01, 0x10);
    dump.resize(42);
    EXPECT_EQ(ParameterBlockOfDump(dump), std::nullopt);
    dump.push_back(0x10);
    EXPECT_TRUE(ParameterBlockOfDump(dump)) << "43 bytes hold the whole block";
}

// The version is a single number, major times 100 plus minor, split again for display. That is why
// 0xFF and 0xFF give 255 * 100 + 255 = 25755, shown as 257.55, and a minor of 0x0A reads as 10.
TEST(FirmwareVersionText, MajorAndMinorWithTwoDecimals) {
    struct Case {
        uint8_t major, minor;
        const char* separator;
        const char* text;
    };
    // Persian locales separate with U+066B, two bytes in UTF-8: the separator goes in whole.
    const Case cases[] = {{0x01, 0x05, ".", "FW: V1.05"},          {0x01, 0x0A, ".", "FW: V1.10"},
                          {0x02, 0x00, ".", "FW: V2.00"},          {0x00, 0x05, ".", "FW: V0.05"},
                          {0x01, 0x05, ",", "FW: V1,05"},          {0xFF, 0xFF, ".", "FW: V257.55"},
                          {0x01, 0x05, "\u066B", "FW: V1\u066B05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SysExTokens tokens = TokensOf(IdentityReplyMessage(c.major, c.minor));
        // Makes sure that the built message is a valid reply, so a failure below concerns the text
        // alone.
        ASSERT_TRUE(IsIdentityReply(tokens));
        EXPECT_EQ(FirmwareVersionText(FirmwareVersionFromTokens(tokens), c.separator), c.text);
    }
}

// An identity request is accepted for device number 0x00 or 0x7F, but not for 5. Trailing zeros
// are tolerated after a complete request.
TEST(ParseEditorRequest, RecognisesWhatTheEditorSendsAndNothingElse) {
    Bytes dump = DumpFrom(0x00, 0x11);
    Bytes dumpWithZeros = dump;
    dumpWithZeros.insert(dumpWithZeros.end(), {0x00, 0x00, 0x00});
    Bytes dumpWithStatusByte = dump;
    // Position 10 lies inside the data, so the whole request is refused rather than returned with
    // a damaged block.
    dumpWithStatusByte[10] = 0x90;
    Bytes dumpWithJunk = dump;
    // A single non-zero byte after F7 is enough for a refusal, unlike the zeros above.
    dumpWithJunk.push_back(0x12);
    struct Case {
        const char* name;
        Bytes message;
        EditorRequest kind;
    };
    const std::vector<Case> cases = {
        {"identity request", {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7}, EditorRequest::IdentityRequest},
        {"identity request, zeros after",
         {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7, 0x00, 0x00, 0x00},
         EditorRequest::IdentityRequest},
        {"identity request to all",
         {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},
         EditorRequest::IdentityRequest},
        {"identity request to device 5", {0xF0, 0x7E, 0x05, 0x06, 0x01, 0xF7}, EditorRequest::None},
        {"dump request",
         {0xF0, 0x34, 0x00, 0x00, 0x08, 0xF7, 0x00, 0x00, 0x00},
         EditorRequest::DumpRequest},
        {"dump request cut short", {0xF0, 0x34, 0x00, 0x00, 0x08}, EditorRequest::None},
        {"parameter dump", dump, EditorRequest::ParameterDump},
        {"parameter dump, zeros after", dumpWithZeros, EditorRequest::ParameterDump},
        {"parameter dump with a status byte inside", dumpWithStatusByte, EditorRequest::None},
        {"parameter dump with junk after", dumpWithJunk, EditorRequest::None},
        {"device's own dump", DumpFrom(0x01, 0x11), EditorRequest::None},
        {"acknowledgement", DumpAcknowledgementMessage(), EditorRequest::None},
        {"note on", {0x90, 0x3C, 0x40}, EditorRequest::None},
        {"empty", {}, EditorRequest::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedRequest request = ParseEditorRequest(c.message);
        EXPECT_EQ(request.kind, c.kind);
        // The block has a meaning for a parameter dump only. Its first and last bytes are compared
        // to show that it was filled to both ends.
        if (c.kind == EditorRequest::ParameterDump) {
            EXPECT_EQ(request.block.bytes[0], 0x11);
            EXPECT_EQ(request.block.bytes[38], 0x11);
        }
    }
}

}  // namespace
}  // namespace tavrix
