// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/DroppedEventsReport.h"

#include <cstdio>

#include "midi/driver/EditorClientName.h"

namespace tavrix::midi {

// Turns a running total of lost events into occasional lines, each counting the losses since the
// line before. A loss within the interval leaves the state unchanged, so a later line includes it:
// totals of 5 at 0 s, 8 at 0.4 s and 9 at 1 s give "5", nothing and "4".
std::optional<std::string> DroppedEventsReport::Take(uint64_t lost, Clock::time_point now) {
    if (lost == reported_) return std::nullopt;
    if (lastLine_ && now - *lastLine_ < kInterval) return std::nullopt;
    const uint64_t since = lost - reported_;
    reported_ = lost;
    lastLine_ = now;
    return std::string(kEditorClientName) + ": " + std::to_string(since) +
           " MIDI events found no room and were dropped";
}

void DroppedEventsReport::Print(uint64_t lost) {
    if (const std::optional<std::string> line = Take(lost, Clock::now())) {
        std::fprintf(stderr, "%s\n", line->c_str());
    }
}

}  // namespace tavrix::midi
