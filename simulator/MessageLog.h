// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tavrix::simulator {

enum class Direction { Received, Sent };

// One line of the exchange: local time of day with milliseconds, the direction ("in" from
// the editor, "out" to it) and the bytes in upper-case hex, e.g.
// "23:04:05.120 in  F0 7E 00 06 01 F7". Pure.
std::string FormatMessageLine(std::chrono::milliseconds timeOfDay, Direction direction,
                              std::span<const uint8_t> bytes);

// Writes the simulator's lines to a stream, flushed at once so that a reader at the other end
// of a pipe sees each line when it happens. Used from the main thread only.
class MessageLog {
  public:
    using Clock = std::function<std::chrono::milliseconds()>;  // local time of day

    explicit MessageLog(std::ostream& out, Clock clock = LocalTimeOfDay);

    void Message(Direction direction, std::span<const uint8_t> bytes);
    // A line of its own for the user (command results, help, warnings).
    void Note(std::string_view text);

    static std::chrono::milliseconds LocalTimeOfDay();

  private:
    std::ostream& out_;
    Clock clock_;
};

}  // namespace tavrix::simulator
