// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/MessageLog.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace tavrix::simulator {
namespace {

using namespace std::chrono_literals;

// Pins the exact text of the MIDI log, both for single lines from FormatMessageLine and for what
// MessageLog writes to a stream, with the time of day supplied by the test so that the output is
// the same on every run.
TEST(MessageLog, LineHoldsTimeDirectionAndHexBytes) {
    const std::vector<uint8_t> request = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
    EXPECT_EQ(FormatMessageLine(23h + 4min + 5s + 120ms, Direction::Received, request),
              "23:04:05.120 in  F0 7E 00 06 01 F7");
    const std::vector<uint8_t> note = {0x90, 0x3C, 0x64};
    EXPECT_EQ(FormatMessageLine(0ms, Direction::Sent, note), "00:00:00.000 out 90 3C 64");
    // With no bytes the line ends at the direction, without a trailing space.
    EXPECT_EQ(FormatMessageLine(9h + 59min + 59s + 999ms, Direction::Sent, {}), "09:59:59.999 out");
}

TEST(MessageLog, WritesOneLinePerMessageAndNote) {
    std::ostringstream out;
    MessageLog log(out, [] { return 12h + 30min + 1s + 2ms; });
    const std::vector<uint8_t> ack = {0xF0, 0x34, 0x01, 0x00, 0x09, 0xF7};
    log.Message(Direction::Sent, ack);
    log.Note("silent");
    // A note gets neither time nor direction.
    EXPECT_EQ(out.str(), "12:30:01.002 out F0 34 01 00 09 F7\nsilent\n");
}

}  // namespace
}  // namespace tavrix::simulator
