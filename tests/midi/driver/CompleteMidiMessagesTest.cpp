// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/CompleteMidiMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrix::midi {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies each span the splitter hands to its callback, in order, so a whole result can be compared
// with one EXPECT_EQ.
std::vector<Bytes> Split(const Bytes& bytes) {
    std::vector<Bytes> messages;
    ForEachCompleteMessage(
        bytes, [&](std::span<const uint8_t> m) { messages.emplace_back(m.begin(), m.end()); });
    return messages;
}

struct SplitCase {
    const char* what;
    Bytes bytes;
    std::vector<Bytes> messages;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name for the parameter
// instead of its raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.what;
}

class CompleteMessagesCases : public testing::TestWithParam<SplitCase> {};

TEST_P(CompleteMessagesCases, KeepsOnlyCompleteMessages) {
    EXPECT_EQ(Split(GetParam().bytes), GetParam().messages) << GetParam().what;
}

// The expected lists fix order as well as content. F8 inside a SysEx message comes out before it,
// because the clock is complete at once while the SysEx still waits for F7, and it is absent from
// the SysEx bytes. Lengths follow the status: C0 takes one data byte, 90 two and F6 none. After 90
// 3C 64, the bytes 3E 64 have no status of their own, so they are dropped and not read as a second
// note.
INSTANTIATE_TEST_SUITE_P(
    Streams, CompleteMessagesCases,
    testing::Values(
        SplitCase{"zeros after F7 are dropped",
                  {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7, 0x00, 0x00, 0x00},
                  {{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7}}},
        SplitCase{"two SysEx messages",
                  {0xF0, 1, 0xF7, 0xF0, 2, 0xF7},
                  {{0xF0, 1, 0xF7}, {0xF0, 2, 0xF7}}},
        SplitCase{"SysEx without its end", {0xF0, 1, 2}, {}},
        SplitCase{"SysEx cut by a status byte", {0xF0, 1, 0x90, 0x3C, 0x64}, {{0x90, 0x3C, 0x64}}},
        SplitCase{
            "real-time byte inside SysEx", {0xF0, 1, 0xF8, 2, 0xF7}, {{0xF8}, {0xF0, 1, 2, 0xF7}}},
        SplitCase{"short messages by length",
                  {0xC0, 5, 0x90, 0x3C, 0x64, 0xF6},
                  {{0xC0, 5}, {0x90, 0x3C, 0x64}, {0xF6}}},
        SplitCase{"no running status", {0x90, 0x3C, 0x64, 0x3E, 0x64}, {{0x90, 0x3C, 0x64}}},
        SplitCase{"lone data bytes and a lone F7", {0x00, 0x12, 0xF7}, {}}));

}  // namespace
}  // namespace tavrix::midi
