// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/MidiInputParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tavrix::midi {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes what the parser delivers as text: "S:90 3C 64" for a short message, "X:F0 01 F7" for
// a SysEx piece.
class Transcript final : public MidiReceiver {
  public:
    // The receiver gets two data bytes whatever the message's length, with 0 for those it lacks:
    // C0 05 is recorded as "S:C0 05 00" and a clock as "S:F8 00 00".
    void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept override {
        calls.push_back("S:" + Hex({status, data1, data2}));
    }
    void SysExPiece(std::span<const uint8_t> piece) noexcept override {
        calls.push_back("X:" + Hex(Bytes(piece.begin(), piece.end())));
    }
    static std::string Hex(const Bytes& bytes) {
        std::string text;
        // Two digits, a space and the terminating zero.
        char pair[4];
        for (const uint8_t b : bytes) {
            std::snprintf(pair, sizeof pair, "%02X ", b);
            text += pair;
        }
        // Drops the space after the last byte; the check is needed because pop_back on an empty
        // string is undefined.
        if (!text.empty()) text.pop_back();
        return text;
    }
    std::vector<std::string> calls;
};

struct ParserCase {
    const char* what;
    std::vector<Bytes> feeds;  // each as the system gave it
    std::vector<std::string> calls;
};

TEST(MidiInputParser, TurnsWhatArrivesIntoMessagesAndPieces) {
    // Calls are listed in the order of delivery, so the clock comes before the SysEx message it
    // interrupted. A message broken by a status byte leaves no piece at all: F0 01 is held back
    // until its end is known, then discarded when 90 arrives.
    const ParserCase cases[] = {
        {"a note and a program change",
         {{0x90, 0x3C, 0x64}, {0xC0, 0x05}},
         {"S:90 3C 64", "S:C0 05 00"}},
        {"a SysEx message in two events", {{0xF0, 0x01}, {0x02, 0xF7}}, {"X:F0 01 02 F7"}},
        {"a clock inside a SysEx message goes on its own",
         {{0xF0, 0x01, 0xF8, 0x02, 0xF7}},
         {"S:F8 00 00", "X:F0 01 02 F7"}},
        {"a status byte inside SysEx breaks the message",
         {{0xF0, 0x01, 0x90, 0x3C, 0x64}},
         {"S:90 3C 64"}},
        {"a new F0 breaks the message before it",
         {{0xF0, 0x01}, {0xF0, 0x02, 0xF7}},
         {"X:F0 02 F7"}},
        {"data without a status and a stray F7 are dropped", {{0x3C, 0x64}, {0xF7}}, {}},
        {"two messages in one event",
         {{0xF0, 0x7E, 0xF7, 0x80, 0x3C, 0x00}},
         {"X:F0 7E F7", "S:80 3C 00"}},
    };
    for (const ParserCase& c : cases) {
        SCOPED_TRACE(c.what);
        Transcript transcript;
        // A new parser for each case, so an unfinished SysEx message cannot leak into the next
        // one.
        MidiInputParser parser(transcript);
        // The same parser takes all feeds of a case, which lets F0 01 and 02 F7 join into one
        // piece.
        for (const Bytes& feed : c.feeds) parser.Feed(feed);
        EXPECT_EQ(transcript.calls, c.calls);
    }
}

// A whole message in one feed reaches the receiver as the very bytes fed, not a copy; one with a
// real-time byte inside, or longer than a piece, goes through the piece.
TEST(MidiInputParser, AWholeMessageInOneFeedIsHandedOnWithoutACopy) {
    struct Pieces : MidiReceiver {
        void ShortMessage(uint8_t, uint8_t, uint8_t) noexcept override {}
        void SysExPiece(std::span<const uint8_t> piece) noexcept override {
            // Keeps only the address for comparing; it is not read through later, so the piece
            // need not outlive the call.
            starts.push_back(piece.data());
        }
        std::vector<const uint8_t*> starts;
    };
    Bytes whole = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0xF7};
    Bytes withClock = {0xF0, 0x7E, 0xF8, 0x06, 0x02, 0xF7};
    // One byte more than a piece holds, so it cannot be handed on whole even though it arrives in
    // one feed.
    Bytes tooLong(kSysExPieceBytes + 1, 0x11);
    tooLong.front() = 0xF0;
    tooLong.back() = 0xF7;
    const struct {
        Bytes* fed;
        bool same;
    } cases[] = {{&whole, true}, {&withClock, false}, {&tooLong, false}};
    for (const auto& c : cases) {
        Pieces pieces;
        MidiInputParser parser(pieces);
        parser.Feed(*c.fed);
        // Stops here if nothing was delivered, since front() below needs an element.
        ASSERT_FALSE(pieces.starts.empty());
        // Equal addresses mean the receiver saw the fed buffer itself; comparing contents could
        // not tell a copy from the original.
        EXPECT_EQ(pieces.starts.front() == c.fed->data(), c.same) << c.fed->size();
    }
}

TEST(MidiInputParser, PiecesOfALongMessageAndTheRestOnClosing) {
    struct Sizes : MidiReceiver {
        void ShortMessage(uint8_t, uint8_t, uint8_t) noexcept override {}
        void SysExPiece(std::span<const uint8_t> piece) noexcept override {
            sizes.push_back(piece.size());
        }
        std::vector<std::size_t> sizes;
    } sizes;
    MidiInputParser parser(sizes);
    // Starts with F0 and has no F7, so the message stays open: 5000 bytes give two full pieces of
    // 2048, and 5000 - 4096 = 904 wait in the parser.
    Bytes message(5000, 0x11);
    message[0] = 0xF0;
    parser.Feed(message);
    EXPECT_EQ(sizes.sizes, (std::vector<std::size_t>{2048, 2048}));
    // Flush delivers the unfinished rest as a shorter last piece.
    parser.Flush();
    EXPECT_EQ(sizes.sizes, (std::vector<std::size_t>{2048, 2048, 904}));
    // The message ended with the flush, so 22 is data without a status and F7 a stray end.
    parser.Feed(Bytes{0x22, 0xF7});
    EXPECT_EQ(sizes.sizes.size(), 3u) << "after closing, the rest of that message is no message";

    parser.Feed(Bytes{0xF0, 0x01});
    // Abandon discards the held F0 01, so the Flush after it has nothing to deliver and the count
    // stays at 3.
    parser.Abandon();
    parser.Flush();
    EXPECT_EQ(sizes.sizes.size(), 3u) << "a message reported broken is dropped";
}

}  // namespace
}  // namespace tavrix::midi
