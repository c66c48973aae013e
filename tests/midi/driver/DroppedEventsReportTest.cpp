// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/DroppedEventsReport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavrix::midi {
namespace {

using namespace std::chrono_literals;

std::string Line(int dropped) {
    return "Tavrix-Q7 Editor: " + std::to_string(dropped) +
           " MIDI events found no room and were dropped";
}

// A driver asks after every batch of input: the first loss is reported at once, later ones at
// most once a second with what was dropped since the line before, and nothing while none is.
TEST(DroppedEventsReport, NamesWhatWasDroppedSinceTheLastLineAtMostOnceASecond) {
    struct Ask {
        std::chrono::milliseconds at;
        uint64_t lost;
        std::optional<std::string> line;
    };
    const Ask asks[] = {
        {0ms, 0, std::nullopt},           {100ms, 5, Line(5)},   {200ms, 9, std::nullopt},
        {1099ms, 12, std::nullopt},       {1100ms, 12, Line(7)}, {1500ms, 12, std::nullopt},
        {5000ms, 12, std::nullopt},       {5001ms, 13, Line(1)}, {5002ms, 2000000, std::nullopt},
        {6001ms, 2000000, Line(1999987)},
    };
    DroppedEventsReport report;
    const auto start = DroppedEventsReport::Clock::time_point{} + 1h;
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.at.count());
        EXPECT_EQ(report.Take(ask.lost, start + ask.at), ask.line);
    }
}

}  // namespace
}  // namespace tavrix::midi
