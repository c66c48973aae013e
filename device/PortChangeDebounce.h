// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <chrono>
#include <optional>

namespace tavrix {

// Turns the system's port-change and USB events into one "discover now" once they have
// settled: a device registers its ports one after another (and a bridge may add its own a
// moment later), and each burst must be taken once, when it is complete.
//
// Discovery is due `settle` after the last change of a burst, but never later than `longest`
// after its first change, so that a system that keeps changing is still looked at. Used on one
// thread (the window's); the owner feeds it the time.
class PortChangeDebounce {
  public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds kSettle{200};
    static constexpr std::chrono::milliseconds kLongest{2000};

    explicit PortChangeDebounce(Clock::duration settle = kSettle,
                                Clock::duration longest = kLongest);

    // A change was seen at now.
    void Changed(Clock::time_point now);
    // When discovery becomes due; empty while no change waits.
    std::optional<Clock::time_point> DueAt() const;
    // True, once per burst, when discovery is due at now; the burst is then taken.
    bool TakeDue(Clock::time_point now);

  private:
    Clock::duration settle_;
    Clock::duration longest_;
    std::optional<Clock::time_point> first_;
    Clock::time_point last_{};
};

}  // namespace tavrix
