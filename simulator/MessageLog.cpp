// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/MessageLog.h"

#include <cstdio>
#include <ctime>

namespace tavrix::simulator {

// Turns MIDI traffic into text lines. Message takes the time from the clock given to the
// constructor, has FormatMessageLine build the line and writes it, while Note writes its text
// without a time. LocalTimeOfDay is the default clock; another one makes the stamps predictable.
std::string FormatMessageLine(std::chrono::milliseconds timeOfDay, Direction direction,
                              std::span<const uint8_t> bytes) {
    using std::chrono::duration_cast;
    // Each unit is cut off whole and subtracted before the next: 83045120 ms gives 23 h, then 4
    // min of the remaining 245120 ms, then 5 s of 5120 ms, and 120 ms are left.
    const auto hours = duration_cast<std::chrono::hours>(timeOfDay);
    const auto minutes = duration_cast<std::chrono::minutes>(timeOfDay - hours);
    const auto seconds = duration_cast<std::chrono::seconds>(timeOfDay - hours - minutes);
    const auto millis = timeOfDay - hours - minutes - seconds;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", static_cast<int>(hours.count()),
                  static_cast<int>(minutes.count()), static_cast<int>(seconds.count()),
                  static_cast<int>(millis.count()));
    std::string line = stamp;
    // Both words take four characters, so the bytes start in the same column for either direction.
    line += direction == Direction::Received ? " in " : " out";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (const uint8_t byte : bytes) {
        line += ' ';
        // The high half of the byte comes first: 0xF7 gives F, then 7.
        line += kDigits[byte >> 4];
        line += kDigits[byte & 0x0F];
    }
    return line;
}

// Only a reference to the stream is kept, so the stream must outlive the log.
MessageLog::MessageLog(std::ostream& out, Clock clock) : out_(out), clock_(std::move(clock)) {}

void MessageLog::Message(Direction direction, std::span<const uint8_t> bytes) {
    out_ << FormatMessageLine(clock_(), direction, bytes) << std::endl;
}

void MessageLog::Note(std::string_view text) {
    out_ << text << std::endl;
}

std::chrono::milliseconds MessageLog::LocalTimeOfDay() {
    // The clock is read once, so that the seconds and the milliseconds belong to the same instant.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // The thread-safe local time has another name on Windows, with its arguments swapped.
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // std::tm holds whole seconds only, so the milliseconds are taken from the difference to the
    // truncated time.
    const auto sinceSecond = std::chrono::duration_cast<std::chrono::milliseconds>(
        now - std::chrono::system_clock::from_time_t(seconds));
    return std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
           std::chrono::seconds(local.tm_sec) + sinceSecond;
}

}  // namespace tavrix::simulator
