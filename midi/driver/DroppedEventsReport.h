// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tavrix::midi {

// The line on standard error about MIDI events that found no room and were dropped: at most one
// a second, so that a flood of MIDI does not become a flood of text too. Used on one thread (a
// driver's delivery thread).
class DroppedEventsReport {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kInterval{1};

    // lost: every event dropped since the driver opened. The line to print at now, without its
    // line end, if one is due: it names the events dropped since the last line, and comes at
    // once for the first loss, then at least kInterval after the one before.
    std::optional<std::string> Take(uint64_t lost, Clock::time_point now);
    // Prints what Take gives now on standard error.
    void Print(uint64_t lost);

  private:
    uint64_t reported_ = 0;
    std::optional<Clock::time_point> lastLine_;
};

}  // namespace tavrix::midi
